/*
 * Wraps each job in a heap-allocated function that a one-time GLib source runs and delete_job then
 * frees.
 */
#include "framework/main_thread.h"

#include <glib-object.h>

namespace lmf {

namespace {

gboolean run_job(gpointer data) {
  (*static_cast<std::function<void()>*>(data))();
  return G_SOURCE_REMOVE;
}

void delete_job(gpointer data) { delete static_cast<std::function<void()>*>(data); }

}  // namespace

void post_to_main(std::function<void()> job) {
  // This priority ranks above GLib's usual idle one, so jobs do not wait behind redraws.
  g_idle_add_full(G_PRIORITY_DEFAULT, run_job, new std::function<void()>(std::move(job)), delete_job);
}

void unref_on_main(void* object) {
  if (object == nullptr) return;
  post_to_main([object] { g_object_unref(object); });
}

}  // namespace lmf
