// The upload wizard's values and rules: the checks of each step with their messages, which values a
// change clears, the title and thumbnail text a file name gives, and the thumbnail's data URL read into
// the bytes the upload sends.
import { z } from '@lumenleaf/data';
import { contentTypeOf, extensionsOf, mimeTypeConfigsByType, type ContentTypeKey } from './contentTypes';

export interface UploadContent {
  type: ContentTypeKey | '';
  file: File | null;
  url: string;
}

export interface UploadValues {
  content: UploadContent;
  /** A data URL, or '' while there is none. */
  thumbnail: string;
  title: string;
  description: string;
  printable: boolean;
  comments: boolean;
  clouds: string[];
  termsAndConditions: boolean;
}

export type UploadField = keyof UploadValues | 'content.type' | 'content.file' | 'content.url';

/** The step each value belongs to; a change clears the values of every later step. */
export const STEP_ORDER: Readonly<Record<Exclude<UploadField, 'content'>, number>> = {
  'content.type': 0,
  'content.url': 1,
  'content.file': 1,
  thumbnail: 2,
  title: 3,
  description: 3,
  printable: 3,
  comments: 3,
  clouds: 4,
  termsAndConditions: 5,
};

export function emptyUploadValues(cloudId?: string): UploadValues {
  return {
    content: { type: '', file: null, url: '' },
    thumbnail: '',
    title: '',
    description: '',
    printable: false,
    comments: false,
    clouds: cloudId ? [cloudId] : [],
    termsAndConditions: false,
  };
}

/** The values a change of `field` puts back to their start, each with that start. */
export function clearedBy(field: Exclude<UploadField, 'content'>, cloudId?: string): [Exclude<UploadField, 'content'>, unknown][] {
  const empty = emptyUploadValues(cloudId);
  const startOf = (name: Exclude<UploadField, 'content'>): unknown => {
    if (name === 'content.type') return empty.content.type;
    if (name === 'content.file') return empty.content.file;
    if (name === 'content.url') return empty.content.url;
    return empty[name];
  };
  const order = STEP_ORDER[field];
  return (Object.keys(STEP_ORDER) as Exclude<UploadField, 'content'>[]).filter((name) => STEP_ORDER[name] > order).map((name) => [name, startOf(name)]);
}

/** A web address: only these may be shared, since the item's opener hands it to other users' browsers. */
export function isWebUrl(text: string): boolean {
  try {
    const url = new URL(text);
    return url.protocol === 'http:' || url.protocol === 'https:';
  } catch {
    return false;
  }
}

const typesText = (key: ContentTypeKey) => `Content must be one of these types: ${mimeTypeConfigsByType[key].map((config) => config.extension).join(', ')}`;

/** The messages of the content step, by field; empty when the content is good. */
export function contentProblems(content: UploadContent): Partial<Record<'type' | 'file' | 'url', string>> {
  if (!content.type) return { type: 'Please select a content type' };
  const config = contentTypeOf(content.type);
  if (!config) return { type: 'Invalid content type' };
  const url = content.url.trim();
  const hasFile = content.file !== null;
  if (config.key === 'website' && (!url || hasFile)) return { url: 'Website content should only have a URL' };
  if (hasFile === !!url) return config.fileLabel ? { file: 'Either a file OR a URL must be provided' } : { url: 'Either a file OR a URL must be provided' };
  if (content.file && !mimeTypeConfigsByType[config.key].some((type) => type.mimeType === content.file!.type)) return { file: typesText(config.key) };
  if (url) {
    if (!isWebUrl(url)) return { url: 'Invalid URL format' };
    // A website's only "extension" is the table's "url": the ending is a rule for the book's address.
    if (config.key === 'book' && !extensionsOf(config.key).some((extension) => url.toLowerCase().endsWith(`.${extension}`))) return { url: typesText(config.key) };
  }
  return {};
}

const checked = <T>(message: string, valid: (value: T) => boolean) => (value: T, context: z.RefinementCtx) => {
  if (!valid(value)) context.addIssue({ code: 'custom', message });
};

/** The wizard's schema: what "Next" checks on each step and "Submit" on the last. */
export const uploadWizardSchema = z.object({
  content: z
    .object({ type: z.string(), file: z.custom<File | null>(), url: z.string() })
    .superRefine((content, context) => {
      for (const [field, message] of Object.entries(contentProblems(content as UploadContent))) context.addIssue({ code: 'custom', message, path: [field] });
    }),
  thumbnail: z.string().superRefine(checked('A thumbnail is required', (value: string) => value !== '')),
  title: z.string().superRefine(checked('A title is required', (value: string) => value.trim() !== '')),
  description: z.string(),
  printable: z.boolean(),
  comments: z.boolean(),
  clouds: z.array(z.string()),
  termsAndConditions: z.boolean().superRefine(checked('You must agree to the terms and conditions', (value: boolean) => value)),
});

/** What "Next" checks on each step (counting from 0); the type's choice checks itself. */
export const STEP_FIELDS: readonly (readonly (keyof UploadValues)[])[] = [['content'], ['content'], ['thumbnail'], ['title', 'description', 'printable'], ['clouds'], ['termsAndConditions']];

/** The name's last dot and what follows taken off; a name without a dot gives ''. */
export function titleFromFileName(name: string): string {
  const dot = name.lastIndexOf('.');
  return dot < 0 ? '' : name.slice(0, dot);
}

/** The text "Create" starts from: the name without its last extension, or whole when that is "com". */
export function thumbnailTextFromFileName(name: string): string {
  const dot = name.lastIndexOf('.');
  if (dot < 0 || name.slice(dot + 1).toLowerCase() === 'com') return name;
  return name.slice(0, dot);
}

export interface FileFacts {
  mimeType: string;
  name: string;
}

/** What an address tells of its file: a PDF when it ends in ".pdf", else an EPUB; its last part as name. */
export function fileFactsOfUrl(url: string): FileFacts {
  return { mimeType: url.toLowerCase().endsWith('.pdf') ? 'application/pdf' : 'application/epub+zip', name: url.slice(url.lastIndexOf('/') + 1) };
}

export const THUMBNAIL_EXTENSIONS = ['jpg', 'png', 'gif'] as const;

export interface ThumbnailUpload {
  bytes: Uint8Array;
  mimeType: string;
  extension: string;
}

const DATA_URL = /^data:([a-z0-9.+-]+)\/([a-z0-9.+-]+);base64,(.*)$/is;
const BASE64 = /^[A-Za-z0-9+/]*={0,2}$/;

/** The thumbnail's data URL as the bytes, type and extension of its upload. */
export function thumbnailUploadOf(dataUrl: string): ThumbnailUpload {
  const match = DATA_URL.exec(dataUrl);
  const payload = match?.[3] ?? '';
  if (!match || payload.length % 4 !== 0 || !BASE64.test(payload)) throw new Error('Invalid base64 string format');
  const mimeType = `${match[1]!.toLowerCase()}/${match[2]!.toLowerCase()}`;
  const subtype = match[2]!.toLowerCase();
  const extension = subtype === 'jpeg' ? 'jpg' : subtype;
  if (!(THUMBNAIL_EXTENSIONS as readonly string[]).includes(extension)) {
    throw new Error(`File extension ${extension} is not allowed. Allowed extensions are: ${THUMBNAIL_EXTENSIONS.join(', ')}`);
  }
  const text = atob(payload);
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
  return { bytes, mimeType, extension };
}

/** The content file's place in the table, for its upload. */
export function contentUploadOf(content: UploadContent): { mimeType: string; fileExtension: string } {
  const file = content.file;
  if (!file) throw new Error('A file must be provided to upload');
  const config = content.type ? mimeTypeConfigsByType[content.type].find((type) => type.mimeType === file.type) : undefined;
  if (!config) throw new Error(`Unsupported content type: ${file.type}`);
  return { mimeType: config.mimeType, fileExtension: config.extension };
}

/** Whether closing would lose something the user entered. */
export function hasEnteredValues(values: UploadValues): boolean {
  return !!(values.content.file || values.content.url || values.thumbnail || values.title || values.description || values.printable || values.comments);
}
