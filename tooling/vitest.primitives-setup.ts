// Setup for workspaces that test components drawn with the headless primitives (menus, selects, sliders):
// jsdom lacks the observers, pointer capture and scrolling those call. Listed after vitest.dom-setup.ts.
class ResizeObserverStub {
  observe() {}
  unobserve() {}
  disconnect() {}
}
globalThis.ResizeObserver ??= ResizeObserverStub as unknown as typeof ResizeObserver;
Element.prototype.hasPointerCapture ??= () => false;
Element.prototype.releasePointerCapture ??= () => {};
Element.prototype.scrollIntoView ??= () => {};
