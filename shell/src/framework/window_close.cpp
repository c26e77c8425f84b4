// A window's close as the desktop asks for it (its close button, Alt+F4, the window list): the page
// settles its close work first, then WebKit runs its before-unload handlers; close_steps.h says how
// the close goes. Exits the program asks for (the updater, a driver closing the window, the page's
// window.close()) do not come this way and do not wait.
#include <cstdio>
#include <memory>

#include "framework/app_core.h"
#include "framework/close_steps.h"

namespace lmf {

namespace {

constexpr const char* kCloseRequested = "close-requested";

struct WindowClose : std::enable_shared_from_this<WindowClose> {
  GtkWidget* window = nullptr;  // null once the window is gone
  WebKitWebView* view = nullptr;
  CloseState state;
  guint timer = 0;
  GCancellable* cancellable = g_cancellable_new();  // the page's calls; cancelled when the window goes

  ~WindowClose() {
    stop_timer();
    g_cancellable_cancel(cancellable);
    g_object_unref(cancellable);
  }

  void stop_timer() {
    if (timer != 0) g_source_remove(timer);
    timer = 0;
  }
};

using Shared = std::shared_ptr<WindowClose>;
using Weak = std::weak_ptr<WindowClose>;

void step(const Shared& close, CloseEvent event);

void free_shared(gpointer data, GClosure*) { delete static_cast<Shared*>(data); }
void free_weak(gpointer data) { delete static_cast<Weak*>(data); }

// The close a finished call of the page belongs to, or none when the call was cancelled or the
// window went meanwhile.
Shared finished_call(GObject* view, GAsyncResult* result, gpointer data) {
  std::unique_ptr<Weak> weak(static_cast<Weak*>(data));
  GError* error = nullptr;
  if (JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error)) {
    g_object_unref(value);
  }
  bool cancelled = error != nullptr && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
  if (error != nullptr) g_error_free(error);
  auto close = weak->lock();
  return cancelled || !close || close->window == nullptr ? nullptr : close;
}

// A page that could not be asked (no bridge, scripts off, a page being replaced) has nothing to
// settle either, and work whose promise the page has let go of (WebKit reports the call's answer
// unreachable) can never settle.
void on_page_settled(GObject* view, GAsyncResult* result, gpointer data) {
  if (auto close = finished_call(view, result, data)) step(close, CloseEvent::page_settled);
}

// The view answers calls in order, so this comes after the before-unload handlers and their prompt;
// a confirmed leave has destroyed the window by then.
void on_prompt_answered(GObject* view, GAsyncResult* result, gpointer data) {
  if (auto close = finished_call(view, result, data)) step(close, CloseEvent::prompt_answered);
}

gboolean on_wait_over(gpointer data) {
  if (auto close = static_cast<Weak*>(data)->lock()) {
    close->timer = 0;
    step(close, CloseEvent::wait_over);
  }
  return G_SOURCE_REMOVE;
}

void ask_page(WindowClose& close) {
  close.timer = g_timeout_add_full(G_PRIORITY_DEFAULT, static_cast<guint>(kCloseWaitLimit.count()), on_wait_over,
                                   new Weak(close.weak_from_this()), free_weak);
  GVariantDict arguments;
  g_variant_dict_init(&arguments, nullptr);
  g_variant_dict_insert(&arguments, "event", "s", kCloseRequested);
  g_variant_dict_insert(&arguments, "payload", "s", "null");
  std::string body = awaited_event_delivery_body();
  webkit_web_view_call_async_javascript_function(close.view, body.c_str(), static_cast<gssize>(body.size()),
                                                 g_variant_dict_end(&arguments), nullptr, nullptr, close.cancellable,
                                                 on_page_settled, new Weak(close.weak_from_this()));
}

void try_close(WindowClose& close) {
  close.stop_timer();
  webkit_web_view_try_close(close.view);
  // Without a web process WebKit closes at once, and the window is gone.
  if (close.window == nullptr) return;
  constexpr std::string_view probe = "return null;";
  webkit_web_view_call_async_javascript_function(close.view, probe.data(), static_cast<gssize>(probe.size()), nullptr,
                                                 nullptr, nullptr, close.cancellable, on_prompt_answered,
                                                 new Weak(close.weak_from_this()));
}

void step(const Shared& close, CloseEvent event) {
  if (close->window == nullptr) return;
  auto next = next_close_step(close->state, event);
  close->state = next.next;
  switch (next.action) {
    case CloseAction::none:
      return;
    case CloseAction::ask_page:
      return ask_page(*close);
    case CloseAction::try_close:
      return try_close(*close);
    case CloseAction::destroy:
      std::fprintf(stderr, "[window] closing without waiting for the page: %s\n", close_cut_text(next.cut));
      std::fflush(stderr);
      close->stop_timer();
      gtk_widget_destroy(close->window);
      return;
  }
}

// Each handler holds its own reference, since the step may destroy the window and free the signal's.
gboolean on_delete(GtkWidget*, GdkEvent*, gpointer data) {
  Shared close = *static_cast<Shared*>(data);
  step(close, CloseEvent::close_requested);
  return TRUE;  // the window goes only once the close is through
}

void on_destroy(GtkWidget*, gpointer data) {
  auto& close = *static_cast<Shared*>(data);
  close->window = nullptr;
  close->view = nullptr;
  close->stop_timer();
  g_cancellable_cancel(close->cancellable);
}

void on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer data) {
  Shared close = *static_cast<Shared*>(data);
  step(close, CloseEvent::web_process_ended);
}

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  if (event != WEBKIT_LOAD_STARTED) return;
  Shared close = *static_cast<Shared*>(data);
  step(close, CloseEvent::page_loading);
}

template <class Handler>
void connect(gpointer instance, const char* signal, Handler handler, const Shared& close) {
  g_signal_connect_data(instance, signal, G_CALLBACK(handler), new Shared(close), free_shared, GConnectFlags(0));
}

}  // namespace

void watch_close_requests(GtkWidget* window, WebKitWebView* view) {
  auto close = std::make_shared<WindowClose>();
  close->window = window;
  close->view = view;
  connect(window, "delete-event", on_delete, close);
  connect(window, "destroy", on_destroy, close);
  connect(view, "web-process-terminated", on_web_process_terminated, close);
  connect(view, "load-changed", on_load_changed, close);
}

}  // namespace lmf
