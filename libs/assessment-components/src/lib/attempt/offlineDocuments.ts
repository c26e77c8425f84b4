// Offline documents: which printable documents an attempt offers for the organisation in force, how a
// document's kind and size read, and the writes that add and remove a learner's completed documents.
import type { Attempt, FileRef, OfflineDocument, UploadDoc } from '../model';

type OfflineDocumentMap = Readonly<Record<string, readonly FileRef[] | undefined>>;

function offlineDataOf(attempt: Pick<Attempt, 'data'> | undefined): { map: OfflineDocumentMap; reseller?: string } {
  const data = attempt?.data;
  if (!data || typeof data !== 'object') return { map: {} };
  const { offlineDocument, offlineDocumentReseller } = data as { offlineDocument?: unknown; offlineDocumentReseller?: unknown };
  const map = offlineDocument && typeof offlineDocument === 'object' ? (offlineDocument as OfflineDocumentMap) : {};
  return { map, reseller: typeof offlineDocumentReseller === 'string' && offlineDocumentReseller ? offlineDocumentReseller : undefined };
}

const listOf = (map: OfflineDocumentMap, key: string): FileRef[] => (Array.isArray(map[key]) ? [...(map[key] as FileRef[])] : []);

/** The key in force: the attempt's own reseller key, else the host's organisation ("default" without one). */
export function offlineKeyInForce(attempt: Pick<Attempt, 'data'> | undefined, hostKey: string | undefined): string {
  return offlineDataOf(attempt).reseller ?? hostKey ?? 'default';
}

/** The documents offered: the key in force's and then "all"'s; "default"'s and "all"'s when the key has none. */
export function offeredOfflineDocuments(attempt: Pick<Attempt, 'data'> | undefined, hostKey: string | undefined): FileRef[] {
  const { map } = offlineDataOf(attempt);
  const own = listOf(map, offlineKeyInForce(attempt, hostKey));
  const all = listOf(map, 'all');
  if (own.length > 0) return [...own, ...all];
  const fallback = listOf(map, 'default');
  return fallback.length > 0 ? [...fallback, ...all] : all;
}

/** The offline tab shows when the key in force, "default" or "all" has any document. */
export function hasOfflineTab(attempt: Pick<Attempt, 'data'> | undefined, hostKey: string | undefined): boolean {
  const { map } = offlineDataOf(attempt);
  return [offlineKeyInForce(attempt, hostKey), 'default', 'all'].some((key) => listOf(map, key).length > 0);
}

const isPdf = (mimeType: string | undefined) => (mimeType ?? '').toLowerCase().includes('pdf');

/** The badge of an offered document or of a submitted one: PDF or DOC. */
export function documentBadge(mimeType: string | undefined): 'PDF' | 'DOC' {
  return isPdf(mimeType) ? 'PDF' : 'DOC';
}

/** The badge of a learner's completed document, which may also be a recording. */
export function completedDocumentBadge(mimeType: string | undefined): 'PDF' | 'AUD' | 'VID' | 'DOC' {
  const type = (mimeType ?? '').toLowerCase();
  if (isPdf(type)) return 'PDF';
  if (type.startsWith('audio/')) return 'AUD';
  if (type.startsWith('video/')) return 'VID';
  return 'DOC';
}

/** "1.5 MB": megabytes with one decimal. */
export function megabytesText(bytes: number | undefined): string {
  return `${((bytes ?? 0) / (1024 * 1024)).toFixed(1)} MB`;
}

/** What the drop area takes: PDF, Word, audio and video. */
export const COMPLETED_DOCUMENT_ACCEPT = '.pdf,.doc,.docx,audio/*,video/*';

const ACCEPTED_EXTENSIONS = /\.(?:pdf|docx?)$/i;

export function isAcceptedCompletedDocument(file: Pick<File, 'name' | 'type'>): boolean {
  return ACCEPTED_EXTENSIONS.test(file.name) || /^(?:audio|video)\//i.test(file.type) || /pdf|msword|wordprocessingml/i.test(file.type);
}

type OfflineAttempt = Pick<Attempt, 'completedOfflineDocuments' | 'uploadIds' | 'uploadDocs'>;

/** The write after uploads: each new document appended to the completed list, the ids and the documents. */
export function withCompletedDocuments(attempt: OfflineAttempt, uploads: readonly UploadDoc[]) {
  return {
    completedOfflineDocuments: [
      ...(attempt.completedOfflineDocuments ?? []),
      ...uploads.map((doc): OfflineDocument => ({ uploadId: doc.id, fileName: doc.origFileName, fileSize: doc.fileSize, mimeType: doc.mimeType })),
    ],
    uploadIds: [...(attempt.uploadIds ?? []), ...uploads.map((doc) => doc.id)],
    uploadDocs: [...(attempt.uploadDocs ?? []), ...uploads],
  };
}

/** The write that removes the completed document at a position, with its id. */
export function withoutCompletedDocument(attempt: OfflineAttempt, position: number) {
  const documents = attempt.completedOfflineDocuments ?? [];
  const removed = documents[position];
  return {
    completedOfflineDocuments: documents.filter((_, index) => index !== position),
    uploadIds: (attempt.uploadIds ?? []).filter((id) => id !== removed?.uploadId),
  };
}

/** The download address of a document from the attempt's documents, when the service gave one. */
export function documentAddress(uploadId: string | undefined, uploadDocs: readonly UploadDoc[] | undefined | null): string | undefined {
  if (!uploadId) return undefined;
  const address = uploadDocs?.find((doc) => doc.id === uploadId)?.presignedURL;
  return address || undefined;
}
