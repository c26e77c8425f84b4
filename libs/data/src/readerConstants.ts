// Reader values that several libraries share.

export const scaleModes = [
  { label: '100', value: 1 },
  { label: '125', value: 1.25 },
  { label: '150', value: 1.5 },
  { label: '175', value: 1.75 },
  { label: '200', value: 2 },
  { label: '250', value: 2.5 },
  { label: '300', value: 3 },
  { label: '400', value: 4 },
] as const;
export const minScale = 1;
export const maxScale = 4;
export const scaleStep = 0.1;

export type DocumentErrorType =
  | 'InstantiationError'
  | 'DocumentError'
  | 'DownloadError'
  | 'ProcessError'
  | 'DocumentNotFound'
  | 'OfflineNotCached';

export const errorMessages: Record<DocumentErrorType, string> = {
  InstantiationError: 'Could not instantiate the reader',
  DocumentError: 'Could not open the document',
  DownloadError: 'Could not read the document',
  ProcessError: 'An error occurred processing the document',
  DocumentNotFound: 'Document not found',
  OfflineNotCached: 'Download required for offline access',
};

/** Highlight colours in the order they are offered; the first is the default. */
export const colorOptions = {
  yellow: '#FFF100',
  orange: '#FF6900',
  green: '#00D084',
  blue: '#0693E3',
  red: '#EB144C',
  purple: '#9900EF',
} as const;
export type HighlightColorName = keyof typeof colorOptions;

export const pageViewModes = { OnePage: 'OnePage', TwoPages: 'TwoPages' } as const;
export type PageViewMode = keyof typeof pageViewModes;

export const ALL_ANNOTATIONS = 'All Annotations';
export const FILTERING_ANNOTATIONS = 'Filtering Annotations';
export const MY_ANNOTATIONS = 'My Annotations';
export const NO_ANNOTATIONS = 'No Annotations';

/** A request to the notes list to scroll to a place. */
export interface AnnotationListControlActions {
  type: 'scrollTo';
  payload: { location: string };
  debounce?: boolean;
}
