// Assessments as the pages read them: an assessment for the people of a cloud that carries it
// (GET /api/ab/wc/assessment/{id}), the library's reads of groups and of a group's members
// (GET /api/lmf/v14/assessment_group/{id}, POST /api/lmf/v14/search/advanced/assessment), the upload of
// a file for an attempt (POST /api/v14/vet_upload/upload), and the files themselves at signed addresses.
import type { Router } from 'express';
import type { WireRecord } from '../../db/collections';
import { formBody } from '../../http/body';
import { accessOf, queryText, readBody } from '../assessmentRequests';
import { matchesSearch, parseAssessmentSearch } from '../assessmentSearch';
import type { ApiContext } from '../context';
import { sendRefusal, sendResult } from '../envelope';
import { servedAs } from '../fileAddresses';

function groupSummary(group: WireRecord | undefined) {
  if (!group) return undefined;
  const { id, name, code, unitName, unitCode } = group;
  return { id, name, code, unitName, unitCode };
}

export function registerAssessments(router: Router, context: ApiContext): void {
  router.get('/api/ab/wc/assessment/:id', (req, res) => {
    const assessment = context.assessments.get(req.params.id);
    if (!accessOf(context, req).seesAssessment(assessment)) return sendRefusal(res, 404, 'Assessment not found');
    const groupId = assessment.assessmentGroupId;
    const expanded =
      queryText(req, 'expand') === 'assessmentGroup' && typeof groupId === 'string' ? { assessmentGroup: groupSummary(context.assessmentGroups.get(groupId)) } : {};
    sendResult(res, { ...context.uploadDocs.assessment(assessment), ...expanded });
  });

  router.get('/api/lmf/v14/assessment_group/:id', (req, res) => {
    const group = context.assessmentGroups.get(req.params.id);
    if (!group || !accessOf(context, req).seesGroup(group.id)) return sendRefusal(res, 404, 'Assessment group not found');
    sendResult(res, context.uploadDocs.group(group));
  });

  router.post('/api/lmf/v14/search/advanced/assessment', (req, res) => {
    const body = readBody(req, res);
    if (!body) return;
    const search = parseAssessmentSearch(body.value);
    if (typeof search === 'string') return sendRefusal(res, 400, search);
    const { assessmentIds, groupIds } = accessOf(context, req).carried();
    const found = context.assessments
      .all('id IN (SELECT value FROM json_each(?)) OR group_id IN (SELECT value FROM json_each(?))', JSON.stringify(assessmentIds), JSON.stringify(groupIds))
      .filter((assessment) => matchesSearch(assessment, search))
      .sort((a, b) => (a.id < b.id ? -1 : a.id > b.id ? 1 : 0));
    const items = found.slice(search.offset, search.offset + search.limit).map((assessment) => context.uploadDocs.assessment(assessment));
    sendResult(res, { items, moreAvailable: search.offset + items.length < found.length, nextOffset: search.offset + items.length });
  });

  router.post('/api/v14/vet_upload/upload', async (req, res, next) => {
    try {
      let form: FormData;
      try {
        form = await formBody(req);
      } catch (error) {
        return sendRefusal(res, (error as { status?: number }).status ?? 400, (error as Error).message);
      }
      const file = form.get('file');
      if (!(file instanceof Blob)) return sendRefusal(res, 400, 'The form needs the field "file"');
      if (file.size === 0) return sendRefusal(res, 400, 'The file is empty');
      const name = queryText(req, 'fileName') ?? (file instanceof File && file.name ? file.name : 'upload');
      const dot = name.lastIndexOf('.');
      const extension = (queryText(req, 'fileExt') ?? (dot >= 0 ? name.slice(dot + 1) : name)).replace(/^\./, '');
      const mimeType = queryText(req, 'mimeType') ?? (file.type || 'application/octet-stream');
      const row = await context.attemptFiles.save({ owner: req.claims!.userId, name, mimeType, extension }, file);
      sendResult(res, context.uploadDocs.document(row));
    } catch (error) {
      next(error);
    }
  });
}

/**
 * The files of assessments and attempts at their signed addresses, answered without a token (a browser
 * follows them from links and media elements), by byte range as the content service answers them.
 */
export function registerSignedFiles(router: Router, context: ApiContext): void {
  router.get('/attempt-files/:id/:name', (req, res) => {
    const { id } = req.params;
    const refuse = (status: number, text: string) => res.status(status).type('text/plain').send(text);
    if (!context.fileAddresses.verify(id, req.query.expires, req.query.signature)) return refuse(403, 'This address is not valid or has expired');
    const row = context.attemptFiles.get(id);
    const path = context.attemptFiles.pathOf(id);
    if (!row || !path) return refuse(404, 'Not found');
    const served = servedAs(row.mime_type, row.file_name);
    res.setHeader('Content-Type', served.type);
    res.setHeader('Content-Disposition', served.disposition);
    res.setHeader('X-Content-Type-Options', 'nosniff');
    res.sendFile(path, { acceptRanges: true, etag: true, lastModified: true, cacheControl: false }, (error) => {
      if (!error || res.headersSent) return;
      const failure = error as Error & { status?: number; headers?: Record<string, string> };
      for (const [header, value] of Object.entries(failure.headers ?? {})) res.setHeader(header, value);
      res.status(failure.status ?? 500).end();
    });
  });
}
