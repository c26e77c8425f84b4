/* The least a WebKitGTK 4.1 program does to show a page: one GTK window of the program's size with one
 * web view, its page files read from a folder through a custom scheme registered as secure and
 * CORS-enabled (as the program's own page scheme is), and loads that would leave the page refused. No bridge, no services, no compressed table. The benchmarks start it as they
 * start the program, through WebKit's WebDriver, and time it the same way.
 *   lumenleaf-bare-window [--automation] FOLDER [PAGE]   (PAGE: the path to open, "/index.html") */
#include <gio/gio.h>
#include <string.h>
#include <webkit2/webkit2.h>

static const char *folder;
static WebKitWebView *view;

static const char *content_type(const char *path) {
  static const struct { const char *end, *type; } types[] = {
      {".html", "text/html"}, {".js", "text/javascript"}, {".mjs", "text/javascript"}, {".css", "text/css"},
      {".json", "application/json"}, {".svg", "image/svg+xml"}, {".png", "image/png"}, {".woff2", "font/woff2"},
      {".woff", "font/woff"}, {".ttf", "font/ttf"}, {".wasm", "application/wasm"}, {".bcmap", "application/octet-stream"},
  };
  size_t length = strlen(path);
  for (size_t i = 0; i < G_N_ELEMENTS(types); i++) {
    size_t end = strlen(types[i].end);
    if (length >= end && strcmp(path + length - end, types[i].end) == 0) return types[i].type;
  }
  return "application/octet-stream";
}

/* A path of the page, or index.html for any route that names no file, as the program answers. */
static void serve(WebKitURISchemeRequest *request, gpointer data) {
  (void)data;
  const char *path = webkit_uri_scheme_request_get_path(request);
  gchar *file = g_build_filename(folder, path, NULL);
  if (strstr(path, "..") != NULL || !g_file_test(file, G_FILE_TEST_IS_REGULAR)) {
    g_free(file);
    file = g_build_filename(folder, "index.html", NULL);
    path = "/index.html";
  }
  gchar *contents = NULL;
  gsize size = 0;
  GError *error = NULL;
  if (!g_file_get_contents(file, &contents, &size, &error)) {
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    g_free(file);
    return;
  }
  GInputStream *stream = g_memory_input_stream_new_from_data(contents, (gssize)size, g_free);
  WebKitURISchemeResponse *response = webkit_uri_scheme_response_new(stream, (gint64)size);
  webkit_uri_scheme_response_set_content_type(response, content_type(path));
  SoupMessageHeaders *headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Access-Control-Allow-Origin", "*");
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_free(file);
}

/* The top frame keeps the page: a load off the page's scheme (the page in a plain browser goes to
 * its sign-in server) is refused before it starts, so the measured page is the one that stays. */
static gboolean decide(WebKitWebView *v, WebKitPolicyDecision *decision, WebKitPolicyDecisionType type, gpointer data) {
  (void)v;
  (void)data;
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
  WebKitNavigationAction *action = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char *uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (uri != NULL && g_str_has_prefix(uri, "lmf-bare://localhost/")) return FALSE;
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

static WebKitWebView *automation_view(WebKitAutomationSession *session, gpointer data) {
  (void)session;
  (void)data;
  return view;
}

static void automation_started(WebKitWebContext *context, WebKitAutomationSession *session, gpointer data) {
  (void)context;
  (void)data;
  WebKitApplicationInfo *info = webkit_application_info_new();
  webkit_application_info_set_name(info, "lumenleaf");
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(automation_view), NULL);
}

int main(int argc, char **argv) {
  gtk_init(&argc, &argv);
  gboolean automation = FALSE;
  const char *page = "/index.html";
  int at = 1;
  if (at < argc && strcmp(argv[at], "--automation") == 0) automation = TRUE, at++;
  if (at >= argc) {
    g_printerr("usage: %s [--automation] FOLDER [PAGE]\n", argv[0]);
    return 2;
  }
  folder = argv[at++];
  if (at < argc) page = argv[at];

  WebKitWebContext *context = webkit_web_context_get_default();
  webkit_web_context_register_uri_scheme(context, "lmf-bare", serve, NULL, NULL);
  WebKitSecurityManager *security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, "lmf-bare");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "lmf-bare");
  if (automation) {
    webkit_web_context_set_automation_allowed(context, TRUE);
    g_signal_connect(context, "automation-started", G_CALLBACK(automation_started), NULL);
  }

  GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 800, 600);
  view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "is-controlled-by-automation",
                                      automation, NULL));
  g_signal_connect(view, "decide-policy", G_CALLBACK(decide), NULL);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  gtk_widget_show_all(window);
  gchar *uri = g_strconcat("lmf-bare://localhost", page, NULL);
  webkit_web_view_load_uri(view, uri);
  g_free(uri);
  gtk_main();
  return 0;
}
