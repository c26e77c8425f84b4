// Learners' attempts (/api/ab/wc/attempt): read by their owner and the owner's staff, searched per
// assessment, created one at a time under the new-attempt rule, and changed by a merge of their top-level
// members in which a learner writes only their own draft and never its grading.
import type { Router } from 'express';
import type { WireRecord } from '../../db/collections';
import { newId } from '../access';
import { attemptOwner, type AssessmentAccess } from '../assessmentAccess';
import { accessOf, queryText, readBody } from '../assessmentRequests';
import { byCreation, learnerAnswer, mergeLearnerAnswers, newAttemptRefusal, SERVICE_MEMBERS, TRAINER_MEMBERS, uploadIdsIn, withMarks } from '../attemptRules';
import type { ApiContext } from '../context';
import { sendRefusal, sendResult } from '../envelope';

type Json = Record<string, unknown>;

const isObject = (value: unknown): value is Json => typeof value === 'object' && value !== null && !Array.isArray(value);
const text = (value: unknown) => (typeof value === 'string' && value.trim() !== '' ? value : undefined);
// Absent and null both say "none".
const same = (a: unknown, b: unknown) => JSON.stringify(a ?? null) === JSON.stringify(b ?? null);

export function registerAttempts(router: Router, context: ApiContext): void {
  const attemptsOf = (assessmentId: string, student: string) => byCreation(context.attempts.all('assessment_id = ? AND student = ?', assessmentId, student));
  const answer = (attempt: WireRecord) => context.uploadDocs.attempt(attempt);
  const assessmentOf = (attempt: WireRecord) => context.assessments.get(String(attempt.assessmentId));

  /** The upload ids a write names that are neither the writer's nor already the attempt's, if any. */
  const foreignUpload = (written: Json, stored: Json | undefined, writer: string): string | undefined => {
    const known = stored ? uploadIdsIn(stored) : new Set<string>();
    const added = [...uploadIdsIn(written)].filter((id) => !known.has(id));
    const files = context.attemptFiles.many(added);
    return added.find((id) => files.get(id)?.owner !== writer);
  };

  /** Whether the writer acts as the attempt's learner (its owner) rather than as the owner's staff. */
  const writesAsLearner = (access: AssessmentAccess, owner: string, assessment: WireRecord | undefined) => !access.isStaffOf(owner, assessment);

  router.get('/api/ab/wc/attempt/search', (req, res) => {
    const assessmentId = queryText(req, 'assessmentId');
    if (!assessmentId) return sendRefusal(res, 400, 'assessmentId is required');
    const assessment = context.assessments.get(assessmentId);
    if (!assessment) return sendRefusal(res, 404, 'Assessment not found');
    const access = accessOf(context, req);
    const me = access.viewer.userId;
    const userId = queryText(req, 'userId');
    let attempts: WireRecord[];
    if (access.isStudent) {
      if (userId !== undefined && userId !== me) return sendRefusal(res, 403, 'You can only search your own attempts');
      attempts = attemptsOf(assessmentId, me);
    } else if (userId === undefined) {
      const students = access.studentsOf(assessment);
      attempts = byCreation(context.attempts.all('assessment_id = ?', assessmentId).filter((attempt) => students.has(attemptOwner(attempt))));
    } else if (userId === me || access.isStaffOf(userId, assessment)) {
      attempts = attemptsOf(assessmentId, userId);
    } else {
      return sendRefusal(res, 403, 'This learner is not one of your students');
    }
    sendResult(res, attempts.map(answer));
  });

  router.get('/api/ab/wc/attempt/:id', (req, res) => {
    const attempt = context.attempts.get(req.params.id);
    if (!attempt || !accessOf(context, req).mayRead(attempt, assessmentOf(attempt))) return sendRefusal(res, 404, 'Attempt not found');
    sendResult(res, answer(attempt));
  });

  router.post('/api/ab/wc/attempt', (req, res) => {
    const body = readBody(req, res);
    if (!body) return;
    const list = body.value;
    if (!Array.isArray(list) || list.length !== 1 || !isObject(list[0])) return sendRefusal(res, 400, 'The body must be a list of one attempt');
    const request = list[0];
    const access = accessOf(context, req);
    const assessment = context.assessments.get(String(request.assessmentId ?? ''));
    if (!access.seesAssessment(assessment)) return sendRefusal(res, 404, 'Assessment not found');
    const owner = text(request.studentUserId) ?? text(request.userId);
    if (!owner) return sendRefusal(res, 400, 'studentUserId is required');
    const me = access.viewer.userId;
    const asLearner = writesAsLearner(access, owner, assessment);
    if (asLearner && owner !== me) {
      return sendRefusal(res, 403, access.isStudent ? 'You can only start attempts of your own' : 'This learner is not one of your students');
    }
    const data = (assessment.data ?? {}) as Json;
    if (asLearner && data.assessmentType === 'checklist') return sendRefusal(res, 403, 'A checklist is completed by the trainer');
    const refusal = newAttemptRefusal(attemptsOf(assessment.id, owner));
    if (refusal) return sendRefusal(res, 409, refusal);
    const foreign = foreignUpload(request, undefined, me);
    if (foreign) return sendRefusal(res, 403, `The upload ${foreign} is not yours to attach`);

    const written = Object.fromEntries(Object.entries(request).filter(([key]) => !(SERVICE_MEMBERS as readonly string[]).includes(key)));
    if (asLearner) for (const key of TRAINER_MEMBERS) delete written[key];
    const answers = Array.isArray(request.answers) ? (request.answers as Json[]).filter(isObject) : [];
    const submitted = request.submitted === true;
    const now = Date.now();
    const attempt = withMarks(
      {
        ...written,
        id: newId(),
        assessmentId: assessment.id,
        moodleUserId: Number(request.moodleUserId) || 0,
        userId: owner,
        studentUserId: owner,
        content: assessment.content ?? [],
        answers: asLearner ? answers.map(learnerAnswer) : answers.map(({ uploadDocs: _docs, ...rest }) => rest),
        submitted,
        ...(submitted ? { submittedAt: typeof request.submittedAt === 'number' ? request.submittedAt : now } : {}),
        isMarkingComplete: asLearner ? false : request.isMarkingComplete === true,
        canRetry: asLearner ? false : request.canRetry === true,
        created: now,
        data: assessment.data,
        learnerInstructions: assessment.learnerInstructions,
        trainerInstructions: assessment.trainerInstructions,
        assessmentUploadIds: Array.isArray(assessment.uploadIds) ? assessment.uploadIds : [],
        allowedAttempts: typeof assessment.allowedAttempts === 'number' ? assessment.allowedAttempts : 1,
      },
      assessment.passMark,
    );
    context.attempts.put(attempt);
    sendResult(res, [answer(attempt)]);
  });

  router.patch('/api/ab/wc/attempt/:id', (req, res) => {
    const body = readBody(req, res);
    if (!body) return;
    const stored = context.attempts.get(req.params.id);
    const access = accessOf(context, req);
    const assessment = stored && assessmentOf(stored);
    if (!stored || !access.mayRead(stored, assessment)) return sendRefusal(res, 404, 'Attempt not found');
    const changes = body.value;
    if (!isObject(changes)) return sendRefusal(res, 400, 'The body must be an attempt object');
    const owner = attemptOwner(stored);
    if (changes.id !== stored.id) return sendRefusal(res, 400, "The body's id must be the attempt's");
    if (changes.studentUserId !== owner) return sendRefusal(res, 400, "studentUserId must be the attempt's owner");

    const written = Object.fromEntries(Object.entries(changes).filter(([key]) => !(SERVICE_MEMBERS as readonly string[]).includes(key)));
    if (Array.isArray(written.answers)) written.answers = (written.answers as unknown[]).filter(isObject).map(({ uploadDocs: _docs, ...rest }) => rest);
    if (writesAsLearner(access, owner, assessment)) {
      if (stored.submitted === true) return sendRefusal(res, 403, 'A submitted attempt can no longer be changed');
      const trainerOnly = TRAINER_MEMBERS.find((key) => key in written && !same(written[key], stored[key]));
      if (trainerOnly) return sendRefusal(res, 403, `Only a trainer can change ${trainerOnly}`);
      if ('answers' in written) written.answers = mergeLearnerAnswers(stored.answers, written.answers);
    }
    const foreign = foreignUpload(written, stored, access.viewer.userId);
    if (foreign) return sendRefusal(res, 403, `The upload ${foreign} is not yours to attach`);

    const attempt = withMarks({ ...stored, ...written }, assessment?.passMark);
    context.attempts.put(attempt);
    sendResult(res, answer(attempt));
  });
}
