// The editor's theme: the classes it draws its own content with, taken whole from the classes stored
// HTML may keep, so what the editor shows is what HtmlContent shows after a save.
import type { EditorThemeClasses } from 'lexical';
import { EDITOR_THEME_CLASSES, NESTED_LIST_ITEM_CLASS } from '../html';

export const EDITOR_THEME: EditorThemeClasses = {
  ...EDITOR_THEME_CLASSES,
  heading: { ...EDITOR_THEME_CLASSES.heading },
  text: { ...EDITOR_THEME_CLASSES.text },
  list: { nested: { listitem: NESTED_LIST_ITEM_CLASS } },
};
