// How many requests of a path the services are answering at once, for tests and measurements: each
// request is noted when the control layer first sees it and again when its answer has gone (a scripted
// delay counts as in flight). The most is over the requests since the last reset.

interface Span {
  service: string;
  path: string;
  start: number;
  end?: number;
}

/** A trailing "*" matches every path that starts with the rest, as the scripts do. */
const matches = (pattern: string, path: string) => (pattern.endsWith('*') ? path.startsWith(pattern.slice(0, -1)) : path === pattern);

/** A server left running keeps this many ended requests at the most, the oldest going first. */
const KEPT_SPANS = 100_000;

export class InFlightBook {
  private spans: Span[] = [];
  private clock = 0;

  /** Notes a request; the answer calls the function given back once it has gone. */
  enter(service: string, path: string): () => void {
    const span: Span = { service, path, start: ++this.clock };
    this.spans.push(span);
    if (this.spans.length > KEPT_SPANS) this.spans = this.spans.filter((kept, index) => kept.end === undefined || index > this.spans.length - KEPT_SPANS / 2);
    return () => {
      if (span.end === undefined) span.end = ++this.clock;
    };
  }

  /** `now` in flight and the `most` at once since the reset, over the requests whose path matches. */
  count(pattern: string, service?: string): { now: number; most: number } {
    const events: [number, number][] = [];
    let now = 0;
    for (const span of this.spans) {
      if ((service && span.service !== service) || !matches(pattern, span.path)) continue;
      events.push([span.start, 1]);
      if (span.end === undefined) now += 1;
      else events.push([span.end, -1]);
    }
    events.sort((a, b) => a[0] - b[0]);
    let running = 0;
    let most = 0;
    for (const [, step] of events) {
      running += step;
      most = Math.max(most, running);
    }
    return { now, most };
  }

  /** Forgets the requests that have ended; those still in flight count on. */
  reset(): void {
    this.spans = this.spans.filter((span) => span.end === undefined);
  }
}
