#include "framework/downloads.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "framework/app_core.h"
#include "framework/download_name.h"
#include "framework/url_origin.h"
#include "platform/file_mask.h"

namespace lmf {
namespace {

constexpr const char* kReservedKey = "lmf-reserved-file";

// The desktop's download folder, else the home folder, as WebKit would choose.
std::filesystem::path download_folder() {
  if (const gchar* folder = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD); folder != nullptr && *folder) return folder;
  return g_get_home_dir();
}

gboolean on_decide_destination(WebKitDownload* download, gchar* suggested, gpointer) {
  auto reserved = reserve_download_file(download_folder(), suggested != nullptr ? suggested : "");
  if (!reserved) {
    std::fprintf(stderr, "Could not save a download: %s\n", reserved.error().c_str());
    webkit_download_cancel(download);
    return TRUE;
  }
  std::string path = reserved->string();
  g_object_set_data_full(G_OBJECT(download), kReservedKey, g_strdup(path.c_str()), g_free);
  // The file is ours: reserving it created it empty.
  webkit_download_set_allow_overwrite(download, TRUE);
  webkit_download_set_destination(download, path.c_str());
  return TRUE;
}

// The saved file is the user's: it gets the user's own mode, not the private one of the program's
// files.
void on_finished(WebKitDownload* download, gpointer) {
  const gchar* path = static_cast<const gchar*>(g_object_get_data(G_OBJECT(download), kReservedKey));
  if (path == nullptr) return;
  if (auto given = platform::give_to_user(path); !given) std::fprintf(stderr, "Could not give a download its mode: %s\n", given.error().c_str());
}

// A failed or cancelled save leaves no part of a file behind, and frees its name.
void on_failed(WebKitDownload* download, GError*, gpointer) {
  if (auto* path = static_cast<const gchar*>(g_object_get_data(G_OBJECT(download), kReservedKey))) unlink(path);
}

void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer) {
  WebKitURIRequest* request = webkit_download_get_request(download);
  const gchar* uri = request != nullptr ? webkit_uri_request_get_uri(request) : nullptr;
  // Only what our own page made is saved: a frame of another origin must not drop files unasked.
  if (uri == nullptr || !blob_of_origin(uri, kPageOrigin)) {
    std::string from = uri != nullptr ? url_origin(uri) : std::string();
    std::fprintf(stderr, "Refused a download that the page did not make%s%s\n", from.empty() ? "" : " from ", from.c_str());
    webkit_download_cancel(download);
    return;
  }
  g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), nullptr);
  g_signal_connect(download, "failed", G_CALLBACK(on_failed), nullptr);
  g_signal_connect(download, "finished", G_CALLBACK(on_finished), nullptr);
}

}  // namespace

void watch_downloads(const std::shared_ptr<AppCore>& core) {
  g_signal_connect(core->web_context, "download-started", G_CALLBACK(on_download_started), nullptr);
}

}  // namespace lmf
