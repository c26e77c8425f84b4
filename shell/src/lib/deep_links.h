// Links into the program: the link classes, the setup hook's cold-start scan and scheme
// registration, the URL-delivery handler and the single-instance hand-over of a second start.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/app.h"

namespace lmf {

// The classes a launch argument or a delivered URL falls into, tested in this order.
enum class LinkClass { reader_link, sign_in_callback, app_link, other };

// A reader link: one of the program's custom schemes with a path starting "/read/", or a secure
// link to one of the web application's hosts with a path starting "/read/" or "/native/read/".
bool is_reader_deep_link(std::string_view text);
// App links are only a class among a second start's arguments.
LinkClass classify_link(std::string_view text, bool app_links_count);

// An absolute URL in its serialised form (scheme and special hosts lower-cased, default port
// dropped), or nothing when the text is no absolute URL.
std::optional<std::string> normalised_url(std::string_view text);

// The setup hook: runs once on the main thread when the loop is ready and `main` exists.
Status setup_deep_links(const AppHandle& app);

// The URL-delivery handler: a JSON array of URL texts.
void handle_deep_link_event(const AppHandle& app, const std::string& payload);

// The single-instance callback: a second start's arguments (program path first) and its working
// directory, on the main thread.
void on_second_instance(const AppHandle& app, const std::vector<std::string>& args, const std::string& cwd);

}  // namespace lmf
