// What the reader reports back: the pages read, and user activities such as signing in or opening an
// item. These actions keep no state.
import { restApi } from '@lumenleaf/api-client';
import type { ReadStatEvent } from '@lumenleaf/data';
import { getReaderAnalyticsContext, recordUsage } from '../core/analyticsContext';
import { createAppThunk, tokenOf } from '../core/createAppThunk';
import { agentFacts } from './agentFacts';

export interface ReadStatAddRequest {
  bookID: string;
  userID: string | null;
  page: number;
  timeOpened: string;
  timeClosed: string;
}

function isoTime(ms: number | undefined): string {
  return ms === undefined ? '' : new Date(ms).toISOString();
}

const createReadStat = createAppThunk('reader/createReadStat', async (event: Omit<ReadStatEvent, 'type'> & { type?: string }, { getState }) => {
  const { pageStart, pageEnd, timeOpened, timeClosed } = event;
  if (typeof pageStart !== 'number' || typeof pageEnd !== 'number' || pageEnd < pageStart - 1) {
    throw new Error('A reading report needs its pages');
  }
  const state = getState();
  const records: ReadStatAddRequest[] = [];
  for (let page = pageStart; page <= pageEnd; page++) {
    records.push({
      bookID: state.ReaderState.readerData.bookId,
      userID: state.AuthState.user.id,
      page,
      timeOpened: isoTime(timeOpened),
      timeClosed: isoTime(timeClosed),
    });
  }
  const durationSeconds = timeOpened !== undefined && timeClosed !== undefined ? (timeClosed - timeOpened) / 1000 : 0;
  for (const record of records) {
    recordUsage('Webapp/PageRead', () => ({
      page: record.page,
      timeOpened: record.timeOpened,
      timeClosed: record.timeClosed,
      durationSeconds,
      ...getReaderAnalyticsContext(getState),
    }));
  }
  const response = await restApi.addStatistics(tokenOf(state), records);
  await response.text().catch(() => '');
  return records;
});

export interface UserActivityRequest {
  deviceId: string;
  deviceIdSource: string;
  osName: string;
  osVersion: string;
  result: 'Success' | 'Failure';
  type: string;
  date: string;
  data: Record<string, unknown>;
}

const createUserActivity = createAppThunk(
  'reader/createUserActivity',
  async ({ type, ...data }: { type: string; [member: string]: unknown }, { getState }) => {
    const record: UserActivityRequest = {
      ...(await agentFacts()),
      result: 'error' in data ? 'Failure' : 'Success',
      type,
      date: new Date().toISOString(),
      data,
    };
    const response = await restApi.userActivity(tokenOf(getState()), [record]);
    await response.text().catch(() => '');
    return record;
  },
);

export const reportActions = { asyncActions: { createReadStat, createUserActivity } };
