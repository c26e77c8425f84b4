// The web context (storage, page scheme, automation) and the configured windows with their views.
#include <cstdio>

#include "framework/app_core.h"
#include "framework/main_thread.h"
#include "framework/preferred_languages.h"
#include "framework/services/opener.h"
#include "framework/url_origin.h"
#include "platform/paths.h"

namespace lmf {

namespace {

WebKitWebView* automation_view(WebKitAutomationSession*, gpointer data) {
  auto* core = static_cast<AppCore*>(data);
  // The driver drives the window the program opened; it never gets a second one.
  return core->windows.empty() ? nullptr : core->windows.front().view;
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  auto* core = static_cast<AppCore*>(data);
  auto* info = webkit_application_info_new();
  webkit_application_info_set_name(info, "lumenleaf");
  guint64 major = 0, minor = 0, patch = 0;
  std::sscanf(core->context.package.version.c_str(), "%lu.%lu.%lu", &major, &minor, &patch);
  webkit_application_info_set_version(info, major, minor, patch);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(automation_view), data);
}

void on_window_destroyed(GtkWidget* widget, gpointer data) {
  auto* holder = static_cast<std::shared_ptr<AppCore>*>(data);
  auto core = *holder;
  for (auto& w : core->windows) {
    if (w.window == widget) {
      w.window = nullptr;
      w.view = nullptr;
    }
  }
  bool any_left = false;
  for (const auto& w : core->windows) any_left = any_left || w.window != nullptr;
  // Closing the last window ends the program with code 0.
  if (!any_left) quit_loop(core, 0);
}

void free_core_holder(gpointer data, GClosure*) { delete static_cast<std::shared_ptr<AppCore>*>(data); }

// Pages may ask for a new window (target="_blank", window.open); the program has one window and one
// view, so such a request never creates a second view. A web address goes to the desktop's browser.
GtkWidget* on_create_view(WebKitWebView*, WebKitNavigationAction* action, gpointer) {
  WebKitURIRequest* request = webkit_navigation_action_get_request(action);
  const gchar* uri = request != nullptr ? webkit_uri_request_get_uri(request) : nullptr;
  if (uri != nullptr && web_link(uri)) {
    if (auto opened = open_with_desktop(uri); !opened) std::fprintf(stderr, "%s\n", opened.error().c_str());
  }
  return nullptr;
}

// The top frame keeps our page: any other load there (a script setting location, a frame navigating
// the top, a redirect) would replace the program with no way back, so it is refused once its response
// comes, the first point at which WebKit tells the top frame's load from a frame's. Frames of other
// origins still navigate themselves.
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  auto* response_decision = WEBKIT_RESPONSE_POLICY_DECISION(decision);
  if (!webkit_response_policy_decision_is_main_frame_main_resource(response_decision)) return FALSE;
  const gchar* uri = webkit_uri_response_get_uri(webkit_response_policy_decision_get_response(response_decision));
  if (uri != nullptr && url_origin(uri) == kPageOrigin) return FALSE;
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

// The view asks to close (window.close(), a driver closing the window): close its window.
void on_view_close(WebKitWebView* view, gpointer) {
  if (GtkWidget* window = gtk_widget_get_toplevel(GTK_WIDGET(view)); GTK_IS_WINDOW(window)) {
    gtk_widget_destroy(window);
  }
}

// The window's title follows the page's document title; a page without one leaves the configured title.
void on_view_title(WebKitWebView* view, GParamSpec*, gpointer) {
  const gchar* title = webkit_web_view_get_title(view);
  GtkWidget* window = gtk_widget_get_toplevel(GTK_WIDGET(view));
  if (title && *title && GTK_IS_WINDOW(window)) gtk_window_set_title(GTK_WINDOW(window), title);
}

void apply_window_flags(GtkWindow* window, const WindowConfig& c) {
  gtk_window_set_title(window, c.title.c_str());
  gtk_window_set_default_size(window, static_cast<gint>(c.width), static_cast<gint>(c.height));
  gtk_window_set_resizable(window, c.resizable);
  gtk_window_set_decorated(window, c.decorations);
  gtk_window_set_deletable(window, c.closable);
  gtk_window_set_keep_above(window, c.always_on_top);
  gtk_window_set_keep_below(window, c.always_on_bottom);
  gtk_window_set_skip_taskbar_hint(window, c.skip_taskbar);
  gtk_window_set_accept_focus(window, c.focusable);
  gtk_window_set_focus_on_map(window, c.focus);
  if (c.visible_on_all_workspaces) gtk_window_stick(window);
  if (c.center) gtk_window_set_position(window, GTK_WIN_POS_CENTER);
  if (c.maximized) gtk_window_maximize(window);
  if (c.fullscreen) gtk_window_fullscreen(window);
}

bool devtools_on(const WindowConfig& c) {
#ifdef NDEBUG
  return c.devtools.value_or(false);
#else
  return c.devtools.value_or(true);
#endif
}

}  // namespace

Status create_web_context(const std::shared_ptr<AppCore>& core) {
  const auto& identifier = core->context.config.identifier;
  bool incognito = !core->context.config.windows.empty() && core->context.config.windows.front().incognito;
  WebKitWebsiteDataManager* data = nullptr;
  if (incognito) {
    data = webkit_website_data_manager_new_ephemeral();
  } else {
    // The page's storage (sign-in, persisted state, its databases) lives in the program's own
    // data folder and survives restarts.
    auto data_dir = platform::app_data_dir(identifier) / "webview";
    auto cache_dir = platform::app_cache_dir(identifier) / "webview";
    data = webkit_website_data_manager_new("base-data-directory", data_dir.c_str(),
                                           "base-cache-directory", cache_dir.c_str(), nullptr);
  }
  core->web_context = webkit_web_context_new_with_website_data_manager(data);
  g_object_unref(data);
  webkit_web_context_set_cache_model(core->web_context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  // The desktop's languages; the page sees the first as navigator.language (WebKitGTK gives it no more).
  std::vector<std::string> locale_names;
  for (auto* name = g_get_language_names(); *name; ++name) locale_names.emplace_back(*name);
  auto tags = preferred_language_tags(locale_names);
  std::vector<const char*> tag_list;
  for (const auto& tag : tags) tag_list.push_back(tag.c_str());
  tag_list.push_back(nullptr);
  webkit_web_context_set_preferred_languages(core->web_context, tag_list.data());
  if (core->automation) {
    webkit_web_context_set_automation_allowed(core->web_context, TRUE);
    g_signal_connect(core->web_context, "automation-started", G_CALLBACK(on_automation_started), core.get());
  }
  return ok();
}

Status create_windows(const std::shared_ptr<AppCore>& core) {
  // Our page scripts reach only the top frame of our own origin; remote frames (embeds, the
  // content manager) get no bridge object, and their calls lack the key.
  std::string allow = std::string(kPageOrigin) + "/*";
  const char* allow_list[] = {allow.c_str(), nullptr};
  std::vector<std::string> scripts;
  bool page_api = core->context.config.security.global_page_api;
  if (page_api) {
    scripts.push_back(core_bridge_script(core->bridge_key, core->loopback->media_base_url()));
    auto add_service_script = [&](const Service& s) {
      if (auto script = s.page_script(); !script.empty()) scripts.push_back(std::move(script));
    };
    for (const auto& name : core->context.page_script_order) {
      for (const auto& s : core->services) {
        if (s->name() == name) add_service_script(*s);
      }
    }
    for (const auto& s : core->services) {
      bool ordered = false;
      for (const auto& name : core->context.page_script_order) ordered = ordered || s->name() == name;
      if (!ordered) add_service_script(*s);
    }
  }
  // Each window has a content manager of its own, so a script message tells which window sent it.
  auto content_manager = [&](const std::string& label) {
    auto* manager = webkit_user_content_manager_new();
    if (!page_api) return manager;
    for (const auto& source : scripts) {
      auto* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                            WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow_list, nullptr);
      webkit_user_content_manager_add_script(manager, script);
      webkit_user_script_unref(script);
    }
    if (register_message_road(core, manager, label)) {
      std::string world(kMessageWorld);
      auto* script = webkit_user_script_new_for_world(message_world_script(core->bridge_key).c_str(),
                                                      WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, world.c_str(),
                                                      allow_list, nullptr);
      webkit_user_content_manager_add_script(manager, script);
      webkit_user_script_unref(script);
    }
    return manager;
  };

  for (const auto& config : core->context.config.windows) {
    if (!config.create) continue;
    auto* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    apply_window_flags(GTK_WINDOW(window), config);
    auto* manager = content_manager(config.label);
    auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", core->web_context,
                                              "user-content-manager", manager,
                                              "is-controlled-by-automation", core->automation ? TRUE : FALSE,
                                              nullptr));
    g_object_unref(manager);
    auto* settings = webkit_web_view_get_settings(view);
    webkit_settings_set_enable_javascript(settings, !config.javascript_disabled);
    webkit_settings_set_enable_developer_extras(settings, devtools_on(config));
    webkit_settings_set_javascript_can_access_clipboard(settings, TRUE);
    webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);
    g_signal_connect(view, "create", G_CALLBACK(on_create_view), nullptr);
    g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
    g_signal_connect(view, "close", G_CALLBACK(on_view_close), nullptr);
    g_signal_connect(view, "notify::title", G_CALLBACK(on_view_title), nullptr);
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
    core->windows.push_back({config.label, window, view});
    g_signal_connect_data(window, "destroy", G_CALLBACK(on_window_destroyed),
                          new std::shared_ptr<AppCore>(core), free_core_holder, GConnectFlags(0));
    watch_close_requests(window, view);
    for (auto& service : core->services) service->on_window_created(AppHandle(core), config.label, GTK_WINDOW(window));
    std::string url = std::string(kPageOrigin) + "/" + config.url;
    webkit_web_view_load_uri(view, url.c_str());
    if (config.visible) gtk_widget_show_all(window);
  }
  return ok();
}

}  // namespace lmf
