// The real shell with a few probe commands in front of its dispatcher, for the end-to-end tests
// and the benchmarks: raw bytes of a given size from a task, an event on request, an echo. A print the
// page asks for goes, with its dialog accepted at once, into a PDF file of the application-data folder
// (printed-N.pdf, renamed there once the print has finished), so a test can read what was printed.
#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>

#include "lib/deep_links.h"
#include "lib/start_up.h"

namespace {

using namespace lmf;

struct PrintProbe {
  std::filesystem::path folder;
  int printed = 0;
};

struct PrintJob {
  std::filesystem::path partial;
  std::filesystem::path done;
};

void on_print_finished(WebKitPrintOperation* operation, gpointer data) {
  auto* job = static_cast<PrintJob*>(data);
  std::error_code error;
  std::filesystem::rename(job->partial, job->done, error);
  std::fprintf(stderr, "[probe] printed %s%s\n", job->done.filename().c_str(), error ? " (not renamed)" : "");
  delete job;
  g_object_unref(operation);
}

void on_print_failed(WebKitPrintOperation*, GError* error, gpointer) {
  std::fprintf(stderr, "[probe] print failed: %s\n", error ? error->message : "unknown");
}

constexpr const char* kFilePrinter = "Print to File";

// Presses "Print" in the print dialog once it is up with the file printer chosen (printers come in after
// the dialog opens).
gboolean accept_print_dialog(gpointer) {
  GtkPrintUnixDialog* dialog = nullptr;
  GList* windows = gtk_window_list_toplevels();
  for (GList* window = windows; window && !dialog; window = window->next) {
    if (GTK_IS_PRINT_UNIX_DIALOG(window->data)) dialog = GTK_PRINT_UNIX_DIALOG(window->data);
  }
  g_list_free(windows);
  if (!dialog) return G_SOURCE_CONTINUE;
  GtkPrinter* printer = gtk_print_unix_dialog_get_selected_printer(dialog);
  if (!printer || g_strcmp0(gtk_printer_get_name(printer), kFilePrinter) != 0) return G_SOURCE_CONTINUE;
  gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
  return G_SOURCE_REMOVE;
}

// The view's print signal, given to WebKit's own handler: only that prints the frame that asked (an
// operation printed here prints the whole view). Its dialog comes up set to a PDF file on A4 without
// margins, and is accepted.
gboolean on_print(WebKitWebView*, WebKitPrintOperation* operation, gpointer data) {
  auto* probe = static_cast<PrintProbe*>(data);
  auto* job = new PrintJob{};
  job->done = probe->folder / ("printed-" + std::to_string(++probe->printed) + ".pdf");
  job->partial = job->done;
  job->partial += ".part";
  GtkPrintSettings* settings = gtk_print_settings_new();
  gtk_print_settings_set_printer(settings, kFilePrinter);
  gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
  gchar* uri = g_filename_to_uri(job->partial.c_str(), nullptr, nullptr);
  gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
  g_free(uri);
  GtkPageSetup* page = gtk_page_setup_new();
  GtkPaperSize* a4 = gtk_paper_size_new(GTK_PAPER_NAME_A4);
  gtk_page_setup_set_paper_size(page, a4);
  gtk_page_setup_set_top_margin(page, 0, GTK_UNIT_MM);
  gtk_page_setup_set_bottom_margin(page, 0, GTK_UNIT_MM);
  gtk_page_setup_set_left_margin(page, 0, GTK_UNIT_MM);
  gtk_page_setup_set_right_margin(page, 0, GTK_UNIT_MM);
  webkit_print_operation_set_print_settings(operation, settings);
  webkit_print_operation_set_page_setup(operation, page);
  gtk_paper_size_free(a4);
  g_object_unref(page);
  g_object_unref(settings);
  g_object_ref(operation);
  g_signal_connect(operation, "failed", G_CALLBACK(on_print_failed), nullptr);
  g_signal_connect(operation, "finished", G_CALLBACK(on_print_finished), job);
  g_timeout_add(50, accept_print_dialog, nullptr);
  return FALSE;
}

WebKitWebView* find_web_view(GtkWidget* widget) {
  if (WEBKIT_IS_WEB_VIEW(widget)) return WEBKIT_WEB_VIEW(widget);
  if (!GTK_IS_CONTAINER(widget)) return nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  WebKitWebView* found = nullptr;
  for (GList* child = children; child && !found; child = child->next) found = find_web_view(GTK_WIDGET(child->data));
  g_list_free(children);
  return found;
}

Status probe_setup(const AppHandle& app) {
  auto* probe = new PrintProbe{app.app_data_dir()};
  GList* windows = gtk_window_list_toplevels();
  for (GList* window = windows; window; window = window->next) {
    if (auto* view = find_web_view(GTK_WIDGET(window->data))) g_signal_connect(view, "print", G_CALLBACK(on_print), probe);
  }
  g_list_free(windows);
  return setup_deep_links(app);
}

Outcome probe_bytes(const CommandArgs& args) {
  auto size = args.get<std::uint64_t>("size");
  if (!size) return size.failure();
  Bytes bytes(*size);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 31 + 7);
  return Answer(std::move(bytes));
}

bool probe_handler(const AppHandle& app, Invoke& invoke) {
  if (invoke.command == "probe_bytes") {
    auto call = std::make_shared<Invoke>(std::move(invoke));
    app.workers().post([call] { call->responder.answer(probe_bytes(call->args)); });
    return true;
  }
  if (invoke.command == "probe_emit") {
    auto event = invoke.args.get<std::string>("event");
    auto payload = invoke.args.get<JsonRef>("payload");
    if (!event) return invoke.responder.reject(event.error()), true;
    if (!payload) return invoke.responder.reject(payload.error()), true;
    // From a worker thread, as command bodies emit.
    nlohmann::json sent_payload = payload->get();
    auto call = std::make_shared<Invoke>(std::move(invoke));
    app.workers().post([app, call, event = *event, payload = std::move(sent_payload)] {
      auto sent = app.emit(event, payload);
      if (sent) call->responder.resolve(nullptr);
      else call->responder.reject(sent.error());
    });
    return true;
  }
  if (invoke.command == "probe_echo") {
    // Bytes come back as they came, arguments beside them are left out.
    if (invoke.args.body()) invoke.responder.answer(Answer(SharedBytes(invoke.args.body())));
    else invoke.responder.resolve(invoke.args.json_value());
    return true;
  }
  return app_invoke_handler(app, invoke);
}

}  // namespace

int main(int argc, char** argv) {
  auto builder = make_builder(probe_handler);
  builder.setup(probe_setup);
  run_app(std::vector<std::string>(argv, argv + argc), std::move(builder));
}
