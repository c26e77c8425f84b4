// One editing session of the assessments' editor, done with real keys and the mouse in Chromium and in
// the real shell, and the HTML it must give in both.

/** The steps, for a driver that can click a button by its name and press keys. */
export const EDITING_STEPS = [
  { type: 'Item one' },
  { button: 'Bullet list' },
  { press: 'End' },
  { press: 'Enter' },
  { type: 'Item two' },
  { press: 'Tab' },
  { press: 'Enter' },
  { press: 'Enter' },
  { press: 'Enter' },
  { type: 'Red' },
  { press: 'Shift+Home' },
  { button: 'Text colour' },
  { swatch: 'Red' },
  { press: 'End' },
  { press: 'Enter' },
  { button: 'Insert table' },
  { type: 'A' },
];
