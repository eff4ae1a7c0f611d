// Names of the host runtime's installation that the tool reads, writes or
// runs: registry keys and values, profile keys, files and class IDs.
#pragma once

namespace host {

// HKEY_LOCAL_MACHINE; string value "Path" holds the program root.
constexpr char kAppPathsKey[] =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Corvane6.51";
constexpr char kProgramRootValue[] = "Path";

// Profile (WIN.INI) section and keys.
constexpr char kProfileSection[] = "Corvane50";
constexpr char kApplicationDirectoryKey[] = "ApplicationDirectory";
constexpr char kProjectNameKey[] = "ProjectName";
constexpr char kProgramPathKey[] = "CvPktPath";
constexpr char kProjectPathKey[] = "PrjPktPath";

// Files of an installation.
constexpr char kDeviceConfigFile[] = "Unitcfg.dat";
constexpr char kProjectIndexFile[] = "ProjTable.dat";
constexpr char kDriverDirectory[] = "driver";
constexpr char kAtlLibrary[] = "Atl.dll";
constexpr char kViewerProgram[] = "Panelrun.exe";
constexpr char kSimulationLibrary[] = "simdrv.dll";
constexpr char kOpcLibrary[] = "opcport.dll";

// Service programs, relative to the program root, in the order searched.
constexpr char kHistoryServiceProgram[] = "\\Archsvc.exe";
constexpr char kGatewayServiceProgram[] = "\\Driver\\CellGate.exe";
constexpr char kRegisterSwitch[] = " -run";
constexpr char kUnregisterSwitch[] = " -Unregserver";

// HKEY_CLASSES_ROOT.
constexpr char kKind8ClassId[] = "5D20B9E3-4C71-4A8F-B6E2-19F07C3A8D54";
constexpr char kHistoryAppIdKey[] = "AppID\\{3B1E7C40-9A25-4F6D-8C13-5E02A7D4B961}";
constexpr char kHistoryAppIdValue[] = "LocalService";
constexpr char kHostClassKey[] = "CLSID\\{6F4A2D18-C35B-42E7-9E71-0080C7A2E5D3}";

// Package file names.
constexpr char kPackageFileName[] = "Lumvex.lvp";
constexpr char kListFileName[] = "CVPacket.prj";
constexpr char kPackagerProgram[] = "Lumvex.exe";
constexpr char kInstallerProgram[] = "Lumset.exe";

}  // namespace host
