// Making, changing and deleting clouds. Only staff make clouds; only a cloud's admins change or delete
// it. The real server refuses a cloud update with status 200 and an error.
import type { Router } from 'express';
import type { WireRecord } from '../../db/collections';
import { jsonBody } from '../../http/body';
import { isCloudAdmin, newId, strings, Viewer } from '../access';
import type { ApiContext } from '../context';
import { refuseWith200, sendError, sendResult } from '../envelope';

const EDITABLE = ['name', 'description', 'members', 'admins', 'books', 'archivedFor', 'addBookAdminOnly', 'persistent', 'customBookSortOrder', 'extConfig'];

function editableFields(body: Record<string, unknown>): Record<string, unknown> {
  const fields: Record<string, unknown> = {};
  for (const key of EDITABLE) if (body[key] !== undefined) fields[key] = body[key];
  return fields;
}

/** A cloud's `books` list sets its book resources too, so the two never disagree. */
function withBookResources(cloud: WireRecord): WireRecord {
  const others = ((cloud.resources as { type?: string }[] | undefined) ?? []).filter((resource) => resource.type !== 'Book');
  return { ...cloud, resources: [...strings(cloud.books).map((id) => ({ type: 'Book', id })), ...others] };
}

export function registerClouds(router: Router, context: ApiContext): void {
  router.post('/api/v14/add/cloud', (req, res) => {
    const viewer = new Viewer(context, req.claims!);
    if (!viewer.canCreateClouds) return sendError(res, 403, 'You are not allowed to create clouds');
    const body = jsonBody<Record<string, unknown>>(req) ?? {};
    if (typeof body.name !== 'string' || body.name.trim() === '') return sendError(res, 400, 'A cloud needs a name');
    const now = new Date().toISOString();
    const cloud: WireRecord = withBookResources({
      archivedFor: [],
      members: [],
      books: [],
      addBookAdminOnly: false,
      persistent: true,
      customBookSortOrder: false,
      extConfig: {},
      ...editableFields(body),
      id: newId(),
      created: now,
      updated: now,
      deleted: false,
      type: 'User',
      institution: viewer.claims.institution,
      institutions: [viewer.claims.institution],
      resellers: [],
      subject: '',
      yearLevel: '',
      axcelerateId: '',
      admins: [...new Set([viewer.userId, ...strings(body.admins)])],
    });
    context.clouds.put(cloud);
    sendResult(res, { id: cloud.id });
  });

  router.put('/api/v14/update/cloud', (req, res) => {
    const cloud = context.clouds.get(String(req.query.cloudId ?? ''));
    if (!cloud) return refuseWith200(res, 'Cloud not found');
    if (!isCloudAdmin(cloud, req.claims!.userId)) return refuseWith200(res, 'You are not allowed to edit this cloud');
    const fields = editableFields(jsonBody<Record<string, unknown>>(req) ?? {});
    if (Array.isArray(fields.admins) && !strings(fields.admins).length) return refuseWith200(res, 'A cloud needs at least one admin');
    const updated = withBookResources({ ...cloud, ...fields, updated: new Date().toISOString() });
    context.clouds.put(updated);
    sendResult(res, { id: cloud.id });
  });

  router.delete('/api/v14/delete/cloud', (req, res) => {
    const cloud = context.clouds.get(String(req.query.cloudId ?? ''));
    if (!cloud) return sendError(res, 404, 'Cloud not found');
    if (!isCloudAdmin(cloud, req.claims!.userId)) return sendError(res, 403, 'You are not allowed to delete this cloud');
    context.clouds.remove(cloud.id);
    sendResult(res, { id: cloud.id });
  });
}
