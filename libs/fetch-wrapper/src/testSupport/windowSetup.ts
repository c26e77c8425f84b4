// The page's window is the global object; the shell bridge is looked up on it.
(globalThis as { window?: unknown }).window = globalThis;
