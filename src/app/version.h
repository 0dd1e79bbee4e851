// The program's version ("0.1.0"), as pellix --version, pellix-tool --version
// and the package show it; one number for the whole project. Pellix is
// released under the MIT License.
#pragma once

#include <string>
#include <string_view>

const char* PellixVersion();

// The licence's name, as --version and the About box give it.
inline constexpr const char* kPellixLicence = "MIT License";

// What --version prints for program ("pellix", "pellix-tool"): its name and
// version, then the copyright and the licence, a line each.
std::string VersionText(std::string_view program);
