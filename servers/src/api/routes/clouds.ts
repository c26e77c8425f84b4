// Making, changing and deleting clouds. Only staff make clouds; only a cloud's admins change or delete
// it. The real server refuses a cloud update with status 200 and an error.
//
// After every write each admin is a member: an admin outside the members never shows in the cloud form,
// so nobody could take their rights away. And a write may add only people of the caller's school: the
// members of a cloud see each other's names and e-mail addresses.
import type { Router } from 'express';
import type { WireRecord } from '../../db/collections';
import { jsonBody } from '../../http/body';
import { isCloudAdmin, newId, strings, Viewer } from '../access';
import type { ApiContext } from '../context';
import { refuseWith200, sendError, sendResult } from '../envelope';

export const ADMINS_NOT_MEMBERS = 'Admins must be members of the cloud';
export const OUTSIDE_SCHOOL = 'Only people of your school can be added to a cloud';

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

/** Why the cloud as it would be written is refused, if it is. */
function refusalOf(context: ApiContext, viewer: Viewer, written: WireRecord, before: WireRecord | undefined): string | undefined {
  const members = strings(written.members);
  const admins = strings(written.admins);
  // Ids already in the cloud stay whoever they are; only the ones this write adds are checked.
  const had = new Set(before ? [...strings(before.members), ...strings(before.admins)] : []);
  const added = [...members, ...admins].filter((id) => !had.has(id));
  const inSchool = (id: string) => context.users.get(id)?.institution === viewer.claims.institution;
  if (!added.every(inSchool)) return OUTSIDE_SCHOOL;
  const memberIds = new Set(members);
  if (!admins.every((id) => memberIds.has(id))) return ADMINS_NOT_MEMBERS;
  return undefined;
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
      // The creator goes into both lists.
      members: [...new Set([viewer.userId, ...strings(body.members)])],
      admins: [...new Set([viewer.userId, ...strings(body.admins)])],
    });
    const refusal = refusalOf(context, viewer, cloud, undefined);
    if (refusal) return sendError(res, 400, refusal);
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
    const refusal = refusalOf(context, new Viewer(context, req.claims!), updated, cloud);
    if (refusal) return refuseWith200(res, refusal);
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
