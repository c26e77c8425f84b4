/*
 * Owns the application's identifier as a session bus name and turns each Open call on its object
 * into a delivery. initialize asks for the name, on_bus_acquired exports the object and writes the
 * registration and connection back into the service, and on_method_call hands the URIs to deliver.
 * That stores them for get_current and calls the subscribed handler. on_exit takes the bus side
 * down again.
 */
#include "framework/services/deep_link.h"

#include "platform/url_scheme.h"

namespace lmf {

namespace {

constexpr const char* kInterfaceXml = R"XML(
<node>
  <interface name="org.freedesktop.Application">
    <method name="Activate"><arg type="a{sv}" name="platform_data" direction="in"/></method>
    <method name="Open">
      <arg type="as" name="uris" direction="in"/>
      <arg type="a{sv}" name="platform_data" direction="in"/>
    </method>
    <method name="ActivateAction">
      <arg type="s" name="action_name" direction="in"/>
      <arg type="av" name="parameter" direction="in"/>
      <arg type="a{sv}" name="platform_data" direction="in"/>
    </method>
  </interface>
</node>)XML";

// Parsed once and kept for the life of the process, so the interface pointer used at registration
// stays valid.
GDBusNodeInfo* interface_info() {
  static GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(kInterfaceXml, nullptr);
  return info;
}

void on_method_call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                    GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
  auto* service = static_cast<DeepLinkService*>(data);
  if (g_strcmp0(method, "Open") == 0) {
    GVariantIter* iter = nullptr;
    // "as" makes a new iterator that must be freed here; the null for "@a{sv}" skips the platform
    // data.
    g_variant_get(parameters, "(as@a{sv})", &iter, nullptr);
    std::vector<std::string> uris;
    // "&s" lends the text out of the variant, so it is copied into uris and not freed.
    const gchar* uri = nullptr;
    while (g_variant_iter_next(iter, "&s", &uri)) uris.emplace_back(uri);
    g_variant_iter_free(iter);
    service->deliver(uris);
  }
  // Activate and actions have nothing to do: the window is there already.
  g_dbus_method_invocation_return_value(invocation, nullptr);
}

const GDBusInterfaceVTable kVTable = {on_method_call, nullptr, nullptr, {}};

// Points at the service's own fields because the bus answers after initialize has returned, so the
// service must outlive the name ownership. GLib releases it through free_context.
struct BusContext {
  DeepLinkService* service;
  std::string path;
  guint* registration;
  GDBusConnection** connection;
};

void on_bus_acquired(GDBusConnection* connection, const gchar*, gpointer data) {
  auto* context = static_cast<BusContext*>(data);
  *context->registration = g_dbus_connection_register_object(
      connection, context->path.c_str(), interface_info()->interfaces[0], &kVTable, context->service, nullptr,
      nullptr);
  *context->connection = G_DBUS_CONNECTION(g_object_ref(connection));
}

void free_context(gpointer data) { delete static_cast<BusContext*>(data); }

}  // namespace

std::string application_object_path(std::string_view identifier) {
  std::string path = "/";
  // A dash is not allowed in an object path: "org.my-app" becomes "/org/my_app".
  for (char c : identifier) path += c == '.' ? '/' : (c == '-' ? '_' : c);
  return path;
}

Status DeepLinkService::initialize(const AppHandle& app) {
  const std::string& identifier = app.config().identifier;
  // An identifier that is no valid bus name leaves the ids at zero, and the start-up goes on
  // without the bus.
  if (!g_dbus_is_name(identifier.c_str())) return ok();
  // Without a session bus there is no delivery by the bus; links still arrive as arguments.
  auto* context = new BusContext{this, application_object_path(identifier), &registration_id_, &connection_};
  owner_id_ = g_bus_own_name(G_BUS_TYPE_SESSION, identifier.c_str(), G_BUS_NAME_OWNER_FLAGS_DO_NOT_QUEUE,
                             on_bus_acquired, nullptr, nullptr, context, free_context);
  return ok();
}

void DeepLinkService::handle(const AppHandle&, std::string_view command, Invoke invoke) {
  if (command == "get_current") {
    std::lock_guard lock(mutex_);
    invoke.responder.resolve(current_ ? nlohmann::json(*current_) : nlohmann::json(nullptr));
    return;
  }
  invoke.responder.reject("Command plugin:deep-link|" + std::string(command) + " not found");
}

void DeepLinkService::on_exit(const AppHandle&) {
  // The object is unregistered while the connection is still referenced; the reset below makes a
  // second call do nothing.
  if (connection_ != nullptr && registration_id_ != 0) g_dbus_connection_unregister_object(connection_, registration_id_);
  if (owner_id_ != 0) g_bus_unown_name(owner_id_);
  if (connection_ != nullptr) g_object_unref(connection_);
  connection_ = nullptr;
  owner_id_ = registration_id_ = 0;
}

Status DeepLinkService::register_scheme(const AppHandle& app, std::string_view scheme) {
  auto program = platform::program_path();
  if (!program) return program.failure();
  return platform::register_url_scheme(
      {app.config().identifier, app.config().product_name, std::string(scheme), *program});
}

void DeepLinkService::on_open_url(UrlHandler handler) {
  std::lock_guard lock(mutex_);
  handler_ = std::move(handler);
}

void DeepLinkService::deliver(const std::vector<std::string>& uris) {
  // The handler is copied under the lock and called outside it, so it may call on_open_url itself
  // without blocking on mutex_.
  UrlHandler handler;
  {
    std::lock_guard lock(mutex_);
    current_ = uris;
    handler = handler_;
  }
  // Bytes that are not UTF-8 become replacement characters; the default setting would throw into
  // the bus callback.
  if (handler) handler(nlohmann::json(uris).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace lmf
