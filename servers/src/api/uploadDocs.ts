// Every read of an assessment, group or attempt fills its `uploadDocs` with the documents of the ids it
// names, each with a fresh signed address: the record's own files, each answer's and each element's.
import type { AttemptFileRow, AttemptFiles } from '../db/attemptFiles';
import type { WireRecord } from '../db/collections';
import type { FileAddresses } from './fileAddresses';

type Json = Record<string, unknown>;

const idsIn = (value: unknown): string[] => (Array.isArray(value) ? value.filter((id): id is string => typeof id === 'string') : []);

/** The files of an assessment's (or attempt's) `data.offlineDocument` lists. */
function offlineDocumentIds(data: unknown): string[] {
  const lists = (data as { offlineDocument?: unknown } | undefined)?.offlineDocument;
  if (!lists || typeof lists !== 'object') return [];
  return Object.values(lists).flatMap((files) => (Array.isArray(files) ? idsIn(files.map((file) => (file as { uploadId?: unknown })?.uploadId)) : []));
}

function elementsIn(content: unknown): Json[] {
  const elements: Json[] = [];
  const walk = (items: unknown) => {
    for (const element of Array.isArray(items) ? (items as Json[]) : []) {
      if (!element || typeof element !== 'object') continue;
      elements.push(element);
      walk(element.content);
    }
  };
  walk(content);
  return elements;
}

export class UploadDocs {
  constructor(
    private readonly files: AttemptFiles,
    private readonly addresses: FileAddresses,
  ) {}

  document(row: AttemptFileRow) {
    const { url, expires } = this.addresses.sign(row.id, row.file_name);
    return {
      id: row.id,
      fileSize: row.file_size,
      presignedURLExpiryTS: expires,
      deleted: false,
      created: new Date(row.created_ms).toISOString(),
      mimeType: row.mime_type,
      origFileExt: row.file_ext,
      origFileName: row.file_name,
      presignedURL: url,
      presignedURLExpiryDate: new Date(expires * 1000).toISOString(),
      s3BucketName: '',
      s3FileKey: '',
      s3UploadStatus: '',
      userId: row.owner,
    };
  }

  private documents(ids: Iterable<string>, rows: Map<string, AttemptFileRow>) {
    return [...new Set(ids)].flatMap((id) => {
      const row = rows.get(id);
      return row ? [this.document(row)] : [];
    });
  }

  /** The content's elements with the documents of their `uploadIds`, as a copy. */
  private withElementDocs(content: unknown, rows: Map<string, AttemptFileRow>): unknown {
    if (!Array.isArray(content)) return content;
    return (content as Json[]).map((element) => {
      if (!element || typeof element !== 'object') return element;
      const filled: Json = { ...element };
      if (Array.isArray(element.uploadIds)) filled.uploadDocs = this.documents(idsIn(element.uploadIds), rows);
      if (Array.isArray(element.content)) filled.content = this.withElementDocs(element.content, rows);
      return filled;
    });
  }

  private elementIds(content: unknown): string[] {
    return elementsIn(content).flatMap((element) => idsIn(element.uploadIds));
  }

  assessment(record: WireRecord): WireRecord {
    const own = [...idsIn(record.uploadIds), ...idsIn((record.data as Json | undefined)?.uploadIds), ...offlineDocumentIds(record.data)];
    const rows = this.files.many([...own, ...this.elementIds(record.content)]);
    return { ...record, content: this.withElementDocs(record.content, rows), uploadDocs: this.documents(own, rows) };
  }

  /** A group presigns only the files of its own `uploadIds`. */
  group(record: WireRecord): WireRecord {
    return { ...record, uploadDocs: this.documents(idsIn(record.uploadIds), this.files.many(idsIn(record.uploadIds))) };
  }

  attempt(record: WireRecord): WireRecord {
    const own = [...idsIn(record.uploadIds), ...idsIn(record.assessmentUploadIds), ...offlineDocumentIds(record.data)];
    const answers = Array.isArray(record.answers) ? (record.answers as Json[]) : [];
    const answerIds = (answer: Json) => [...idsIn(answer?.uploadIds), ...idsIn(answer?.feedbackDocumentIds)];
    const rows = this.files.many([...own, ...answers.flatMap(answerIds), ...this.elementIds(record.content)]);
    return {
      ...record,
      content: this.withElementDocs(record.content, rows),
      answers: answers.map((answer) => (answer && typeof answer === 'object' ? { ...answer, uploadDocs: this.documents(answerIds(answer), rows) } : answer)),
      uploadDocs: this.documents(own, rows),
    };
  }
}
