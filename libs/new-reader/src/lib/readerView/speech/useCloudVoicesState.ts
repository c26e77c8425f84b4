// The speech service's voices for a language, through the app's query client: none for good when the
// service is absent or the allowance used up, temporary trouble asked again, and the answer kept until
// the page is reloaded.
import { useQuery, type QueryClient } from '@tanstack/react-query';
import { LIST_QUERY } from '../serviceQueries';
import { troubleOf, useAccessToken } from '../serviceTrouble';
import { fetchCloudVoices } from './speechRequests';
import type { CloudVoice } from './speechTypes';

export const cloudVoicesKey = (lang: string) => ['readerView', 'cloudVoices', lang.toLowerCase()] as const;

export function cloudVoicesQuery(lang: string, token: () => string | null | undefined) {
  return {
    queryKey: cloudVoicesKey(lang),
    queryFn: ({ signal }: { signal?: AbortSignal }) =>
      fetchCloudVoices(lang, token(), signal).catch((error: unknown) => {
        const trouble = troubleOf(error);
        if (trouble === 'absent' || trouble === 'limit') return [] as CloudVoice[];
        throw error;
      }),
    ...LIST_QUERY,
  };
}

/** Fetches a language's voices through the shared query (for a sentence in another language). */
export function ensureCloudVoices(client: QueryClient, lang: string, token: () => string | null | undefined): Promise<CloudVoice[]> {
  return client.fetchQuery(cloudVoicesQuery(lang, token)).catch(() => []);
}

export interface CloudVoicesState {
  voices: CloudVoice[];
  /** The answer is in (or failed for good), so an empty list means none. */
  known: boolean;
}

export function useCloudVoicesState(lang: string, enabled = true): CloudVoicesState {
  const token = useAccessToken();
  const query = useQuery({ ...cloudVoicesQuery(lang, token), enabled: enabled && !!lang });
  return { voices: query.data ?? [], known: query.isSuccess || query.isError || !enabled };
}
