// The one way back to the main thread: everything that touches GTK or WebKit runs there.
#pragma once

#include <functional>

namespace lmf {

// Queues `job` on the main thread's event loop; callable from any thread, also before the loop
// runs. Jobs run in the order they were posted.
void post_to_main(std::function<void()> job);

// Drops a GObject reference on the main thread, wherever the last owner lets it go.
void unref_on_main(void* object);

}  // namespace lmf
