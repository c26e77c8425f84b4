// The hook over the page layer's change buffer (cudChanges.ts): it holds the shown records, buffers the
// stage's edits and, on `saveChanges`, hands them to the owner's create, update and delete.
import { shallowEqual } from 'react-redux';
import * as React from 'react';
import { bufferAdd, bufferDelete, bufferedIds, bufferUpdate, emptyBuffer, mergeGiven, revertTo, type ChangeBuffer } from './cudChanges';

type SaveResult = void | Promise<unknown>;

export interface CUDChangeManagerOptions<T> {
  getObjectId(record: T): string;
  onCreate(record: T): SaveResult;
  onUpdate(record: T): SaveResult;
  onDelete(id: string): SaveResult;
  onSaveError?(id: string, error: unknown): void;
  /** The records as the owner has them. */
  state: readonly T[];
}

export interface CUDChangeManager<T> {
  localState: readonly T[];
  handleAdd(record: T): void;
  handleUpdate(record: T): void;
  handleDelete(id: string): void;
  handleUpsert(record: T): void;
  saveChanges(): void;
}

export function useCUDChangeManager<T>({ getObjectId, onCreate, onUpdate, onDelete, onSaveError, state }: CUDChangeManagerOptions<T>): CUDChangeManager<T> {
  const [localState, setLocalState] = React.useState<readonly T[]>(state);
  const shown = React.useRef(localState);
  shown.current = localState;
  const buffer = React.useRef<ChangeBuffer<T>>(emptyBuffer());
  const inFlight = React.useRef(new Map<string, number>());
  const given = React.useRef(state);
  given.current = state;
  const handlers = React.useRef({ getObjectId, onCreate, onUpdate, onDelete, onSaveError });
  handlers.current = { getObjectId, onCreate, onUpdate, onDelete, onSaveError };

  const protectedIds = React.useCallback(() => {
    const ids = bufferedIds(buffer.current, handlers.current.getObjectId);
    for (const [id, count] of inFlight.current) if (count > 0) ids.add(id);
    return ids;
  }, []);

  const show = React.useCallback((next: readonly T[]) => {
    shown.current = next;
    setLocalState(next);
  }, []);

  // A new list of the very same records is no change. Records are snapshots that are never changed in
  // place, so this compares content without serialising a page of drawings on every render.
  const lastGiven = React.useRef(state);
  const [givenVersion, setGivenVersion] = React.useState(0);
  if (lastGiven.current !== state && !shallowEqual(lastGiven.current, state)) {
    lastGiven.current = state;
    setGivenVersion((version) => version + 1);
  }
  React.useEffect(() => {
    show(mergeGiven(given.current, shown.current, protectedIds(), handlers.current.getObjectId));
  }, [givenVersion, protectedIds, show]);

  const revert = React.useCallback(
    (id: string, error: unknown) => {
      handlers.current.onSaveError?.(id, error);
      if (protectedIds().has(id)) return;
      const idOf = handlers.current.getObjectId;
      show(revertTo(shown.current, id, given.current.find((record) => idOf(record) === id), idOf));
    },
    [protectedIds, show],
  );

  const track = React.useCallback(
    (id: string, call: () => SaveResult) => {
      let result: SaveResult;
      try {
        result = call();
      } catch (error) {
        revert(id, error);
        return;
      }
      if (!result) return;
      inFlight.current.set(id, (inFlight.current.get(id) ?? 0) + 1);
      const settle = () => inFlight.current.set(id, (inFlight.current.get(id) ?? 1) - 1);
      result.then(settle, (error: unknown) => {
        settle();
        revert(id, error);
      });
    },
    [revert],
  );

  return React.useMemo<CUDChangeManager<T>>(() => {
    const idOf = (record: T) => handlers.current.getObjectId(record);
    const replaceShown = (record: T, first: boolean) => {
      const id = idOf(record);
      const others = shown.current.filter((each) => idOf(each) !== id);
      const index = shown.current.findIndex((each) => idOf(each) === id);
      if (first || index < 0) show([record, ...others]);
      else show(shown.current.map((each) => (idOf(each) === id ? record : each)));
    };
    const manager: CUDChangeManager<T> = {
      get localState() {
        return shown.current;
      },
      handleAdd(record) {
        buffer.current = bufferAdd(buffer.current, record, idOf);
        replaceShown(record, true);
      },
      handleUpdate(record) {
        buffer.current = bufferUpdate(buffer.current, record, idOf);
        replaceShown(record, false);
      },
      handleDelete(id) {
        buffer.current = bufferDelete(buffer.current, id, idOf);
        show(shown.current.filter((each) => idOf(each) !== id));
      },
      handleUpsert(record) {
        if (buffer.current.added.some((each) => idOf(each) === idOf(record))) manager.handleUpdate(record);
        else manager.handleAdd(record);
      },
      saveChanges() {
        const { added, updated, deleted } = buffer.current;
        buffer.current = emptyBuffer();
        for (const record of added) track(idOf(record), () => handlers.current.onCreate(record));
        for (const record of updated) track(idOf(record), () => handlers.current.onUpdate(record));
        for (const id of deleted) track(id, () => handlers.current.onDelete(id));
      },
    };
    return manager;
  }, [track, show]);
}
