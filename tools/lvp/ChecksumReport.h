// lvp verify's report on the checksum file beside a package.
#pragma once

class File;

// Checks the open package against "<package>.sha256" and prints one line:
// on stdout when it matches or is absent, on stderr when the package does
// not match or the checksum file cannot be used. False in those two cases.
bool ReportPackageChecksum(File& package);
