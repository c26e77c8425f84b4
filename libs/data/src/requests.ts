// Bodies of the requests the page sends (all JSON except the multipart upload).

export type CommentSubjectType = 'Comment' | 'Annotation' | 'Book' | 'Unknown';

export interface CreateBookmark {
  id: string;
  bookId: string;
  cloudIds: string[];
  location: string;
  pageNum: number;
  text: string;
  clientCreated?: string;
  clientUpdated?: string;
}

export interface CreateComment {
  id: string;
  subjectId: string;
  subjectType: CommentSubjectType;
  text: string;
  visibleInClouds?: string[];
  clientCreated?: string;
  clientUpdated?: string;
}
export type UpdateComment = CreateComment;

export type AnnotationBookType = 'EPUB' | 'PDF' | 'MEDIA' | null;

/** On the wire the author and book are `authorID` and `bookID`; the annotation record names them `author` and `book`. */
export interface CreateAnnotation {
  id: string;
  clientCreated?: string;
  clientUpdated?: string;
  authorID: string;
  bookID: string;
  color: string;
  selectedText: string;
  text: string;
  textFormat: string;
  visibleInClouds: string[];
  visibleToUsers: string[];
  version: string;
  location?: string;
  /** An annotation type of the annotation layer, or "Text". */
  type: string;
  bookType?: AnnotationBookType;
  data?: unknown;
  options: Record<string, unknown>;
}
export type UpdateAnnotation = Omit<CreateAnnotation, 'id' | 'clientCreated'>;

export interface BookAddRequest {
  authorName: string;
  description: string;
  title: string;
  options: { disableComments: boolean };
  authorURI?: string;
  categories?: string[];
  cloudIds?: string[];
  dcExtent?: string;
  dcIssued?: string;
  dcLanguage?: string;
  dcSource?: string;
  downloadURI?: string;
  epubURI?: string;
  imageThumbnailURI?: string;
  imageURI?: string;
  isbn?: string;
  pdfURI?: string;
  published?: string;
  type?: string;
  tagIds?: string[];
  bookbytesUploadId?: string;
  thumbnailUploadId?: string;
}
export interface BookAddResult {
  result: { id: string };
}

/** Sent as multipart form data. */
export interface UploadFileRequest {
  fileType: string;
  fileSubType?: string;
  fileName: string;
  fileExtension?: string;
  institution?: string;
  file: Blob;
}
export interface UploadFileResult {
  result: { userUploadId: string };
}

// Payloads of the content-manager frame.
export interface BookUpdatePayload {
  id?: string;
  title?: string;
  downloadURI?: string;
  description?: string;
  authorName?: string;
  imageThumbnailURI?: string;
  owner?: string;
  clouds?: string[];
}
export interface TagUpdate {
  id?: string;
  name?: string;
  type?: string;
  version?: string;
  bookIds?: string[];
}
export interface TagUpdateResult {
  result: { id: string; status: string };
}

