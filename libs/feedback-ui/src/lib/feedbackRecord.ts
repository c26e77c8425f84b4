// The feedback record as the feedback endpoint takes it, and its sending.
export type FeedbackType = 'Idea' | 'Bug' | 'Other';

export interface FeedbackRecord {
  type: FeedbackType;
  feedbackTitle: string;
  feedback?: string;
  email: string;
  /** The user's analytics event; absent when analytics does not run. */
  openReplaySessionURL?: string;
  appName: string;
  origin: string;
  /** The screenshot as base64 PNG data without its "data:" prefix; absent when none was taken. */
  image?: string;
}

export interface FeedbackInput {
  type: FeedbackType;
  title: string;
  feedback: string;
  email: string;
  appName: string;
  origin: string;
  analyticsLink?: string;
  /** The screenshot's data URL. */
  screenshot?: string;
}

/** The record of what the user wrote; members without a value are left out. */
export function feedbackRecord(input: FeedbackInput): FeedbackRecord {
  const image = input.screenshot?.replace(/^data:[^,]*;base64,/, '');
  return {
    type: input.type,
    feedbackTitle: input.title,
    ...(input.feedback ? { feedback: input.feedback } : {}),
    email: input.email,
    ...(input.analyticsLink ? { openReplaySessionURL: input.analyticsLink } : {}),
    appName: input.appName,
    origin: input.origin,
    ...(image ? { image } : {}),
  };
}

/**
 * Posts the record through the page's own network access, without authorisation. Answers whether the
 * endpoint took it: a send that failed must not pass for one that went.
 */
export async function sendFeedback(endpoint: string, record: FeedbackRecord): Promise<boolean> {
  try {
    const answer = await fetch(endpoint, { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(record) });
    return answer.ok;
  } catch {
    return false;
  }
}
