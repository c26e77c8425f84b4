import { describe, expect, it } from 'vitest';
import { sectionAtStep } from './useEpubFindController';
import { Task } from './task';

const noWait = () => Promise.resolve();

describe('Task', () => {
  it('runs its steps in turn, reports each, and finishes once', async () => {
    const progress: number[] = [];
    const finished: number[] = [];
    const task = new Task<number>({
      work: 0,
      minStepMs: 30,
      wait: noWait,
      step: async (n) => (n < 3 ? n + 1 : undefined),
      onProgress: (n) => progress.push(n),
      onFinish: (n) => finished.push(n),
    });
    await task.start();
    expect(progress).toEqual([1, 2, 3]);
    expect(finished).toEqual([3]);
    expect(task.taskState).toBe('finished');
    await task.start();
    expect(progress).toEqual([1, 2, 3]);
  });

  it('stops after the step under way when paused', async () => {
    const progress: number[] = [];
    let task: Task<number> | undefined = undefined;
    task = new Task<number>({
      work: 0,
      minStepMs: 30,
      wait: noWait,
      step: async (n) => {
        if (n === 1) task!.pause();
        return n + 1;
      },
      onProgress: (n) => progress.push(n),
    });
    await task.start();
    expect(progress).toEqual([1]);
    expect(task.taskState).toBe('paused');
  });
});

describe('sectionAtStep', () => {
  it('walks the spine from the section shown and around it', () => {
    expect(Array.from({ length: 8 }, (_, step) => sectionAtStep(step, 5, 8))).toEqual([5, 6, 7, 0, 1, 2, 3, 4]);
  });
});
