// The kinds of own content a user adds, in the order the wizard offers them: what each takes (a file,
// an address or both), its field labels, its thumbnail choices, its switches and the item type sent,
// and the files each accepts.

export type ContentTypeKey = 'book' | 'document' | 'website' | 'audio' | 'video' | 'image';
export type ThumbnailChoice = 'fromBook' | 'useImage' | 'create' | 'upload';
export type ContentSwitch = 'printable' | 'comments';
export type ContentIcon = 'book' | 'file' | 'globe' | 'music' | 'video' | 'image';

export interface ContentTypeConfig {
  key: ContentTypeKey;
  label: string;
  icon: ContentIcon;
  /** A theme token or a colour class of the icon. */
  colour: string;
  fileLabel?: string;
  urlLabel?: string;
  thumbnails: ThumbnailChoice[];
  switches: ContentSwitch[];
  itemType: 'EBook' | 'Media';
}

export const contentTypeConfig: readonly ContentTypeConfig[] = [
  {
    key: 'book',
    label: 'PDF / EPUB',
    icon: 'book',
    colour: 'lmf-text-primary',
    fileLabel: 'Upload PDF / EPUB',
    urlLabel: 'Enter an external Website URL',
    thumbnails: ['fromBook', 'create', 'upload'],
    switches: ['printable'],
    itemType: 'EBook',
  },
  {
    key: 'document',
    label: 'Word / Excel / PowerPoint',
    icon: 'file',
    colour: 'lmf-text-orange-500',
    fileLabel: 'Upload Document',
    thumbnails: ['create', 'upload'],
    switches: ['printable', 'comments'],
    itemType: 'Media',
  },
  { key: 'website', label: 'Website', icon: 'globe', colour: 'lmf-text-red-500', urlLabel: 'Enter Website URL', thumbnails: ['create', 'upload'], switches: ['comments'], itemType: 'Media' },
  { key: 'audio', label: 'Audio File / Podcast / MP3', icon: 'music', colour: 'lmf-text-amber-500', fileLabel: 'Upload Audio File', thumbnails: ['create', 'upload'], switches: ['comments'], itemType: 'EBook' },
  { key: 'video', label: 'Video', icon: 'video', colour: 'lmf-text-green-600', fileLabel: 'Upload Video File', thumbnails: ['create', 'upload'], switches: ['comments'], itemType: 'EBook' },
  { key: 'image', label: 'Image', icon: 'image', colour: 'lmf-text-purple-600', fileLabel: 'Upload Image File', thumbnails: ['useImage', 'create'], switches: ['comments'], itemType: 'EBook' },
];

export interface MimeTypeConfig {
  mimeType: string;
  extension: string;
  /** Other extensions that mean the same type. */
  aliases?: string[];
}

export const mimeTypeConfigsByType: Readonly<Record<ContentTypeKey, readonly MimeTypeConfig[]>> = {
  book: [
    { mimeType: 'application/pdf', extension: 'pdf' },
    { mimeType: 'application/epub+zip', extension: 'epub' },
  ],
  document: [
    { mimeType: 'application/vnd.openxmlformats-officedocument.wordprocessingml.document', extension: 'docx' },
    { mimeType: 'application/vnd.openxmlformats-officedocument.presentationml.presentation', extension: 'pptx' },
    { mimeType: 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet', extension: 'xlsx' },
  ],
  website: [{ mimeType: 'url', extension: 'url' }],
  audio: [
    { mimeType: 'audio/mpeg', extension: 'mp3' },
    { mimeType: 'audio/wav', extension: 'wav' },
    { mimeType: 'audio/x-m4a', extension: 'm4a' },
  ],
  video: [
    { mimeType: 'video/mp4', extension: 'mp4' },
    { mimeType: 'video/webm', extension: 'webm' },
  ],
  image: [
    { mimeType: 'image/jpeg', extension: 'jpg', aliases: ['jpeg'] },
    { mimeType: 'image/png', extension: 'png' },
    { mimeType: 'image/gif', extension: 'gif' },
  ],
};

export const THUMBNAIL_TABS: Readonly<Record<ThumbnailChoice, { label: string; description: string }>> = {
  fromBook: { label: 'From the Book', description: 'Select a page from your book as the thumbnail' },
  useImage: { label: 'Use Image', description: 'Use the uploaded image as thumbnail' },
  create: { label: 'Create', description: 'Create a text-based thumbnail' },
  upload: { label: 'Upload', description: 'Upload your own image as thumbnail' },
};

export const SWITCH_TEXTS: Readonly<Record<ContentSwitch, { label: string; description: string }>> = {
  printable: { label: 'Printable', description: 'Readers can print pages from it.' },
  comments: { label: 'Comments', description: 'Readers can leave comments in it.' },
};

export function contentTypeOf(key: string | undefined): ContentTypeConfig | undefined {
  return contentTypeConfig.find((config) => config.key === key);
}

/** Every extension the type takes, aliases included, without dots. */
export function extensionsOf(key: ContentTypeKey): string[] {
  return mimeTypeConfigsByType[key].flatMap((config) => [config.extension, ...(config.aliases ?? [])]);
}
