#pragma once

#include <string>

namespace platform {

/// The file of the installed font that best matches a fontconfig-style pattern such as
/// "DejaVu Sans:style=Bold"; empty when there is none. The desktop asks fontconfig; the web
/// build answers with the fonts packed into its data file.
std::string fontFile(const char* pattern);

} // namespace platform
