// The program's built-in configuration: identity, the window `main`, the page origin's security,
// the services' settings blocks and the embedded page, assembled once at start into the
// application context. Every value is a constant of the build.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "framework/context.h"
#include "framework/page_files.h"

namespace lmf::config {

inline constexpr std::string_view kProductName = "Lumenleaf";
inline constexpr std::string_view kVersion = "6.1.14";
inline constexpr std::string_view kIdentifier = "com.lumenleaf.nativeapp";

// The four web-application hosts whose secure links to "/read/" or "/native/read/" are reader
// links: the product's production and test host, the co-brand's production and test host.
std::array<std::string_view, 4> reader_link_hosts();

// The co-branded edition's sign-in callback scheme (its page redirects to com.nuxe.ebooks://app/...).
inline constexpr std::string_view kCoBrandCallbackScheme = "com.nuxe.ebooks";

// The URL schemes registered for the current user: the program's own two, and in the co-branded
// edition also its sign-in callback scheme, without which its sign-in could never return.
std::vector<std::string> desktop_schemes(bool co_brand_build);

// The generated table of the built page (page_table_gen).
const PageFiles& embedded_page_files();

// Builds the configuration record, package information, default icon and page script order, and
// keeps `pages` in the context.
Context build_context(const PageFiles& pages);

}  // namespace lmf::config
