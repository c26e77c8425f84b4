// The page annotation layer: the stage that draws a PDF page's items and moves them, the item viewers,
// the rich note editor, the HTML sanitiser, clips with the video embed, and the sharing lists.
export * from './lib/stage/geometry';
export * from './lib/stage/containers';
export * from './lib/stage/drawable';
export { AnnotationStage, type AnnotationStageProps } from './lib/stage/AnnotationStage';
export { AnnotationViewer, type AnnotationViewerProps } from './lib/viewers/AnnotationViewer';
export { traceStroke } from './lib/viewers/PathViewer';
export { TEXT_BOX_CONTENT_CLASS } from './lib/viewers/TextBoxViewer';
export { NOTE_CONTENT_CLASS, NoteContent } from './lib/viewers/NoteViewer';
export * from './lib/icons/AnnotationIcons';
export { sanitizeAnnotationHtml, sanitizeTextBoxHtml, IFRAME_HOSTS } from './lib/sanitizer/sanitizeAnnotationHtml';
export { convertLegacyEmoticons, emojiFromImageUrl } from './lib/sanitizer/legacyEmoticons';
export * from './lib/media/mediaRules';
export { mediaRatioOf, setMeasuredRatio, useMediaRatio } from './lib/media/measuredRatios';
export { ClipPlayer, MediaAnnotationViewer } from './lib/media/MediaAnnotationViewer';
export { MediaSourceTabs, type MediaSourceTabsProps, type PendingUpload } from './lib/media/MediaSourceTabs';
export * from './lib/media/sourceRules';
export { EMBED_PATH, VimeoEmbed, YouTubeProxyEmbed, youTubeEmbedUrl } from './lib/media/YouTubeProxyEmbed';
export { SelectableObjectsList, type SelectableObjectItem, type SelectableObjectsListProps } from './lib/sharing/SelectableObjectsList';
export { SharingManagerButton, type SharingManagerButtonProps } from './lib/sharing/SharingManagerButton';
export { RichNoteEditor, type RichNoteEditorProps } from './lib/editor/RichNoteEditor';
export { HTMLAnnotationEditor, noteFromForm, type HTMLAnnotationEditorProps } from './lib/editor/HTMLAnnotationEditor';
export { exportEditorHtml, loadHtmlIntoEditor } from './lib/editor/noteHtml';
export { PasteCleanupPlugin } from './lib/editor/plugins';
export { richTextNodes } from './lib/editor/nodes';
