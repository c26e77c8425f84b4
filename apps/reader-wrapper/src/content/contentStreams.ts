// One stream per message type in each direction between the page and the content manager, shared by the
// page's code: what arrives is published on its type's stream; what is published for the content manager
// goes to whichever frame is attached at the time.
type Listener = (payload: unknown) => void;

export class MessageStreams {
  private readonly listeners = new Map<string, Set<Listener>>();

  publish(type: string, payload: unknown): void {
    for (const listener of [...(this.listeners.get(type) ?? [])]) listener(payload);
  }

  /** Answers the function that ends the subscription. */
  subscribe(type: string, listener: Listener): () => void {
    let set = this.listeners.get(type);
    if (!set) this.listeners.set(type, (set = new Set()));
    set.add(listener);
    return () => set.delete(listener);
  }
}

export const fromContentManager = new MessageStreams();
export const toContentManager = new MessageStreams();
