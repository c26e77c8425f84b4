import { routeFetchTo, scriptedFetch, type ScriptedFetch } from '@lumenleaf/api-client/testing';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Annotation, PathAnnotation } from '@lumenleaf/data';
import { annotationsActions, jobsSelectors, type AppStore } from '@lumenleaf/state';
import { makeReaderStore } from '../testing/testStore';
import { DrawingSession, SAVE_FAILED_NOTICE } from './drawingSession';
import { pathDataFromStrokes } from './strokeGeometry';

const ADD = '/api/v14/add/annotation';
const UPDATE = '/api/v14/update/annotation';
const DELETE = '/api/v14/delete/annotation';
const ok = { body: { result: {} } };

let network: ScriptedFetch;
let store: AppStore;
let clock: number;
let session: DrawingSession;

function start() {
  store = makeReaderStore({ readerData: { bookId: 'b1' }, user: { id: 'u1', permissions: ['Drawing'] }, token: 't' });
  store.dispatch(annotationsActions.updateCurrentlyDrawing(3));
  session = new DrawingSession({ getState: store.getState, dispatch: store.dispatch, now: () => clock });
  session.started();
}

const line = (from: number, to: number, y = 100) => Array.from({ length: to - from + 1 }, (_, i) => ({ x: from + i * 1, y }));
/** A stroke drawn from `at` for 100 ms, then the pen lifted. */
function stroke(points: { x: number; y: number }[], page = 3) {
  const startedAt = clock;
  clock += 100;
  session.commitStroke(page, points, startedAt);
}
const shown = (id: string) => session.itemNow(id) as PathAnnotation | null;
const sent = () => network.requests.map((request) => `${request.method} ${request.path}`);
const ids = () => [...session.getSnapshot().overrides.keys()];

beforeEach(() => {
  vi.useFakeTimers();
  clock = 1_000_000;
  network = routeFetchTo(scriptedFetch()).on('POST', ADD, ok).on('PUT', UPDATE, ok).on('DELETE', DELETE, ok);
  start();
});
afterEach(() => {
  vi.useRealTimers();
});

describe('drawing session', () => {
  it('joins two strokes of the same pen 0.5 s apart into one drawing, with two undo steps', async () => {
    stroke(line(10, 50));
    clock += 500;
    stroke(line(20, 60, 110));
    expect(ids()).toHaveLength(1);
    const [id] = ids();
    expect(shown(id!)?.data.paths).toHaveLength(2);
    expect(session.getSnapshot().history.undo).toHaveLength(2);
    await vi.advanceTimersByTimeAsync(1_000);
    expect(sent()).toEqual([`POST ${ADD}`]);
    session.undo();
    expect(shown(id!)?.data.paths).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1_000);
    expect(sent()).toEqual([`POST ${ADD}`, `PUT ${UPDATE}`]);
    expect((network.requests[1]!.body as Annotation & { data: PathAnnotation['data'] }).data.paths).toHaveLength(1);
  });

  it.each([
    ['2 s after the previous one ended', () => (clock += 2_000), 3],
    ['with another colour', () => session.setColour('#dc2626'), 3],
    ['on another page', () => undefined, 4],
    ['after switching to Select and back to the Pen', () => (session.setTool('Select'), session.setTool('Pen')), 3],
  ])('starts a new drawing for a stroke %s', (_name, between, page) => {
    stroke(line(10, 50));
    between();
    stroke(line(20, 60, 110), page);
    expect(ids()).toHaveLength(2);
  });

  it('sends nothing for a stroke undone before its create was sent', async () => {
    stroke(line(10, 50));
    await vi.advanceTimersByTimeAsync(300);
    session.undo();
    await vi.advanceTimersByTimeAsync(10_000);
    expect(sent()).toEqual([]);
    expect(session.getSnapshot().unsaved).toBe(0);
  });

  it('deletes an undone saved drawing, creates it again under a new id on redo, and follows the new id', async () => {
    stroke(line(10, 50));
    await vi.advanceTimersByTimeAsync(1_000);
    const [first] = ids();
    session.undo();
    await vi.advanceTimersByTimeAsync(1_000);
    expect(sent()).toEqual([`POST ${ADD}`, `DELETE ${DELETE}`]);
    session.redo();
    await vi.advanceTimersByTimeAsync(1_000);
    expect(sent()).toEqual([`POST ${ADD}`, `DELETE ${DELETE}`, `POST ${ADD}`]);
    const again = (network.requests[2]!.body as Annotation).id;
    expect(again).not.toBe(first);
    expect(again).toMatch(/^[0-9a-f]{24}$/);
    expect(ids()).toEqual([again]);
    expect(shown(again)?.id).toBe(again);
    // The history follows: undo deletes the new id, redo creates a third.
    session.undo();
    await vi.advanceTimersByTimeAsync(1_000);
    expect(network.requests[3]!.url.searchParams.get('id')).toBe(again);
    expect(shown(again)).toBeNull();
  });

  it('keeps only the last 200 of 201 strokes undoable, and a new stroke after an undo empties redo', () => {
    for (let n = 0; n < 201; n++) {
      clock += 5_000;
      stroke(line(10, 20, 10 + n));
    }
    for (let n = 0; n < 250; n++) session.undo();
    expect(session.getSnapshot().history.redo).toHaveLength(200);
    expect([...session.getSnapshot().overrides.values()].filter(Boolean)).toHaveLength(1);
    session.redo();
    stroke(line(30, 40));
    expect(session.getSnapshot().history.redo).toHaveLength(0);
  });

  it('erases across three drawings in one gesture as one step that undo restores', () => {
    for (const y of [100, 200, 300]) {
      clock += 5_000;
      stroke(line(10, 50, y));
    }
    const before = ids().map((id) => shown(id));
    session.beginErase();
    for (let y = 90; y <= 310; y += 5) session.eraseAt(3, { x: 30, y }, 4);
    session.endErase();
    expect(ids().map((id) => shown(id)?.data.paths.length)).toEqual([2, 2, 2]);
    expect(session.getSnapshot().history.undo).toHaveLength(4);
    session.undo();
    expect(ids().map((id) => shown(id))).toEqual(before);
  });

  it("never erases another user's ink", () => {
    const theirs: PathAnnotation = {
      id: 'theirs',
      type: 'Path',
      author: 'u2',
      book: 'b1',
      created: '',
      updated: '',
      deleted: false,
      location: { pageNumber: 3 },
      data: { stroke: '#000000', strokeWidth: 2, ...pathDataFromStrokes([line(10, 50)], 2) },
    };
    store.dispatch(annotationsActions.deltaAnnotations([theirs]));
    session.beginErase();
    expect(session.eraseAt(3, { x: 30, y: 100 }, 5)).toBe(false);
    session.endErase();
    expect(session.getSnapshot().history.undo).toHaveLength(0);
  });

  it('switches to the Pen on a colour chosen with the Eraser out, and keeps the Eraser on a width', async () => {
    session.setTool('Eraser');
    session.setWidth(8);
    expect(session.getSnapshot().tool).toBe('Eraser');
    session.setColour('#1d4ed8');
    expect(session.getSnapshot().tool).toBe('Pen');
    await vi.advanceTimersByTimeAsync(0);
    expect(store.getState().ApplicationState.userPrefs.annoPrefs).toMatchObject({ Path: { stroke: '#1d4ed8', strokeWidth: 8 } });
  });

  it('shows a failed save once, keeps the drawing, and saves it on a retry', async () => {
    network.on('POST', ADD, { status: 500, body: {} });
    stroke(line(10, 50));
    await vi.advanceTimersByTimeAsync(1_000 + 2_000 + 5_000);
    expect(network.to(ADD)).toHaveLength(3);
    const notices = Object.values(jobsSelectors.getJobs(store.getState())).filter((job) => job.description === SAVE_FAILED_NOTICE);
    expect(notices).toHaveLength(1);
    expect(session.getSnapshot().notSaved).toBe(1);
    network.on('POST', ADD, ok);
    await session.retrySaves();
    expect(session.getSnapshot()).toMatchObject({ notSaved: 0, unsaved: 0 });
  });

  it('sends a refused save once, and again only on a change or a retry', async () => {
    network.on('POST', ADD, { status: 403, body: { error: 'Not yours' } });
    stroke(line(10, 50));
    await vi.advanceTimersByTimeAsync(120_000);
    expect(network.to(ADD)).toHaveLength(1);
    expect(session.getSnapshot().notSaved).toBe(1);
  });

  it('keeps an unsaved drawing on the page after drawing mode ends, and lets the saved ones go', async () => {
    stroke(line(10, 50));
    await vi.advanceTimersByTimeAsync(1_000);
    network.on('POST', ADD, { status: 403, body: {} });
    clock += 5_000;
    stroke(line(10, 50, 300));
    const unsaved = ids()[1];
    session.done();
    await vi.advanceTimersByTimeAsync(0);
    await session.settleOverrides();
    expect(ids()).toEqual([unsaved]);
    expect(store.getState().AnnotationsState.annotations).toHaveLength(1);
    // Drawing mode is off: the session does nothing.
    stroke(line(10, 50, 400));
    expect(ids()).toEqual([unsaved]);
  });
});
