// The engine's frame view, which the reader replaces with its own; the engine ships no types for it.
declare module 'epubjs/src/managers/views/iframe' {
  import type Contents from 'epubjs/types/contents';
  import type Section from 'epubjs/types/section';

  export default class IframeView {
    constructor(section: Section, options: Record<string, unknown>);
    section: Section;
    settings: Record<string, unknown>;
    element: HTMLElement;
    iframe?: HTMLIFrameElement;
    window?: Window;
    document?: Document;
    contents?: Contents;
    create(): HTMLIFrameElement;
    onLoad(event: Event, promise: { resolve(value: unknown): void; reject(error: unknown): void }): void;
    /** Sizes the frame to its text again (as many columns as the text takes). */
    expand(): void;
    destroy(): void;
  }
}
