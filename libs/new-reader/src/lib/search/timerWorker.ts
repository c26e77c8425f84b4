// The worker behind `setTimeoutOnWorker`: answers each message {id, ms} with its id once the time has passed.
const scope = self as unknown as { onmessage: ((event: MessageEvent<{ id: number; ms: number }>) => void) | null; postMessage(id: number): void };
scope.onmessage = (event) => {
  const { id, ms } = event.data;
  setTimeout(() => scope.postMessage(id), ms);
};
