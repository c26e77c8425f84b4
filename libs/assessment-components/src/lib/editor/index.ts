// The assessments' rich-text editor: the full editor, the small one driven by a shared toolbar, their
// nodes, and the conversions between an editor state and stored HTML.
export { AssessmentEditor, type AssessmentEditorProps } from './AssessmentEditor';
export { SimpleAssessmentEditor, type SimpleAssessmentEditorProps } from './SimpleAssessmentEditor';
export { SharedEditorProvider, SharedToolbarPlugin, useSharedEditor, type SharedEditorValue } from './SharedEditor';
export { EDITOR_NODES } from './nodes';
export { EDITOR_THEME } from './theme';
export { $editorHtml, $loadHtml, $nodesFromHtml, editorHtml } from './editorHtml';
export { CELL_COLOURS, FONT_SIZES, TEXT_COLOURS } from './formatting';
export { EditorStateToHtmlSchema, HtmlToEditorStateSchema } from './schemas';
