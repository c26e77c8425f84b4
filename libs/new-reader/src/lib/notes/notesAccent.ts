/** The notes' accent colour as an HSL triple (teal), set on the reader's root as `--notes-accent`. */
export const NOTES_ACCENT = '180 85% 24%';
