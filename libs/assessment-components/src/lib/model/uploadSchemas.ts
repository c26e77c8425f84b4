// Files as the assessment records know them: an upload document the service describes (read-only, with
// its time-limited download address) and a stored reference to one.
import { z } from '@lumenleaf/data';

export const uploadDocSchema = z.object({
  id: z.string(),
  fileSize: z.number().default(0),
  /** Seconds since the epoch. */
  presignedURLExpiryTS: z.number().default(0),
  deleted: z.boolean().default(false),
  created: z.string().optional(),
  mimeType: z.string().default(''),
  origFileExt: z.string().default(''),
  origFileName: z.string().default(''),
  presignedURL: z.string().default(''),
  presignedURLExpiryDate: z.string().default(''),
  s3BucketName: z.string().default(''),
  s3FileKey: z.string().default(''),
  s3UploadStatus: z.string().default(''),
  userId: z.string().default(''),
});
export type UploadDoc = z.output<typeof uploadDocSchema>;

export const fileRefSchema = z.object({
  uploadId: z.string().optional(),
  fileName: z.string().optional(),
  fileSize: z.number().optional(),
  mimeType: z.string().optional(),
});
export type FileRef = z.output<typeof fileRefSchema>;

/** A document of an offline submission or of a trainer's feedback: every member present. */
export const offlineDocumentSchema = z.object({
  uploadId: z.string(),
  fileName: z.string(),
  fileSize: z.number(),
  mimeType: z.string(),
});
export type OfflineDocument = z.output<typeof offlineDocumentSchema>;
