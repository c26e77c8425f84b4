// Real pointer input in the shell's window through WebDriver, in viewport pixels.

/** Presses at `from`, moves to `to` over `durationMs` and lets go: a mouse drag, e.g. to select text. */
export const drag = (shell, from, to, durationMs) =>
  shell.driver
    .actions({ async: true })
    .move({ x: Math.round(from.x), y: Math.round(from.y), origin: 'viewport' })
    .press()
    .move({ x: Math.round(to.x), y: Math.round(to.y), origin: 'viewport', duration: durationMs })
    .release()
    .perform();
