// Turning the package list into the entries of a package.
#pragma once

#include <memory>
#include <vector>

class Package;
struct PackageListItem;

// Makes an entry of package from each list item, mapped in capture mode,
// after an entry for the host's Atl.dll when the program root holds it. The
// host's roots are read once for all of them.
void BuildFromList(Package& package, const std::vector<std::unique_ptr<PackageListItem>>& items);
