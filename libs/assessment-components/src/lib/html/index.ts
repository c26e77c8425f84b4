// Rich text of the assessments: the stored-HTML rules, its renderer, and the tests and forms used
// before rich text is stored or compared.
export { EDITOR_CLASSES, LIST_TYPE_CLASSES, NESTED_LIST_ITEM_CLASS, TEXT_SIZE_CLASSES } from './editorClasses';
export { sanitizeStoredHtml, type StoredHtmlOptions } from './sanitizeStoredHtml';
export { sanitizeEditorHtml } from './sanitizeEditorHtml';
export { EMPTY_EDITOR_HTML, htmlToPlainText, humanizeKey, isNonEmptyHtml } from './htmlText';
export { HtmlContent, type HtmlContentProps } from './HtmlContent';
