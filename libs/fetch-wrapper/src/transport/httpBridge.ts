// The shell's HTTP bridge: requests sent from the native side, with its cookie store and without the
// page's cross-origin rules. It resolves with a response for any status, honours the abort signal and
// rejects with a plain text when no answer arrives.
// TODO(transport): call the page client of the shell's HTTP bridge in @lumenleaf/shell-bridge once it lands.
export function httpBridgeFetch(_url: string, _options: RequestInit = {}): Promise<Response> {
  return Promise.reject('The HTTP bridge is not available');
}
