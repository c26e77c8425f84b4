// The message road of the command bridge: JSON calls posted from the bridge's own script world to
// the window's script message handler, answered through the message's reply. WebKitGTK tells the
// handler nothing of the frame a message came from, so the frame rule holds by where the world's
// script runs: only in our own top frame (see message_world_script).
#include "framework/app_core.h"
#include "framework/bridge_messages.h"
#include "framework/main_thread.h"

namespace lmf {

namespace {

struct MessageTarget {
  std::shared_ptr<AppCore> core;
  std::string window_label;
};

void free_target(gpointer data, GClosure*) { delete static_cast<MessageTarget*>(data); }

void send_reply(JSCContext* context, WebKitScriptMessageReply* reply, std::string text) {
  // The text goes into the script value without another copy of its own.
  auto* owned = new std::string(std::move(text));
  GBytes* bytes = g_bytes_new_with_free_func(owned->data(), owned->size(),
                                             [](gpointer p) { delete static_cast<std::string*>(p); }, owned);
  JSCValue* value = jsc_value_new_string_from_bytes(context, bytes);
  g_bytes_unref(bytes);
  webkit_script_message_reply_return_value(reply, value);
  g_object_unref(value);
}

gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer data) {
  auto* target = static_cast<MessageTarget*>(data);
  JSCContext* context = jsc_value_get_context(value);
  Result<BridgeCall> call = Failure{std::string(kRefused)};
  if (jsc_value_is_string(value)) {
    char* text = jsc_value_to_string(value);
    call = read_bridge_call(text, target->core->bridge_key);
    g_free(text);
  }
  if (!call) {
    send_reply(context, reply, "e" + call.error());
    return TRUE;
  }
  auto core = target->core;
  // Both are let go of on the main thread, wherever the last owner is: a reply that was never sent
  // sends itself when it is freed.
  auto held_reply = std::shared_ptr<WebKitScriptMessageReply>(
      webkit_script_message_reply_ref(reply),
      [](WebKitScriptMessageReply* r) { post_to_main([r] { webkit_script_message_reply_unref(r); }); });
  auto held_context = std::shared_ptr<JSCContext>(JSC_CONTEXT(g_object_ref(context)), unref_on_main);
  Responder responder(
      [core, held_reply, held_context](Outcome outcome) {
        send_reply(held_context.get(), held_reply.get(), answer_for_page(core, std::move(outcome)));
      },
      [](std::function<void()> job) { post_to_main(std::move(job)); });
  std::string command = std::move(call->command);
  CommandArgs args = CommandArgs::json(command, std::move(call->args));
  dispatch_invoke(core, Invoke{command, std::move(args), std::move(responder), target->window_label},
                  CallOrigin{target->window_label, target->window_label, true});
  return TRUE;
}

}  // namespace

bool register_message_road(const std::shared_ptr<AppCore>& core, WebKitUserContentManager* manager,
                           const std::string& window_label) {
  std::string handler(kMessageHandler), world(kMessageWorld);
  if (!webkit_user_content_manager_register_script_message_handler_with_reply(manager, handler.c_str(), world.c_str())) {
    return false;
  }
  std::string signal = "script-message-with-reply-received::" + handler;
  g_signal_connect_data(manager, signal.c_str(), G_CALLBACK(on_message), new MessageTarget{core, window_label},
                        free_target, GConnectFlags(0));
  return true;
}

}  // namespace lmf
