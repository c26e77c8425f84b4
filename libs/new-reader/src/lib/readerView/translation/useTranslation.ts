// The translation queries on the app's query client: the languages offered (none for good when the
// service is absent), and the translations of a set of texts, asked once and never again on focus or
// reconnection; the reader's own text is dropped as soon as nothing shows it.
import * as React from 'react';
import { useQuery } from '@tanstack/react-query';
import { itemText, isTextItem, type LaidItem } from '../layOut';
import { LIST_QUERY, retryDelay, retryTemporary } from '../serviceQueries';
import { troubleOf, useAccessToken, type ServiceTrouble } from '../serviceTrouble';
import { translate } from './translate';
import { fetchLanguages, translateBatch, type Language, type Translation } from './translateRequests';

/** Translation's trouble: the speech service's, a refusal of the text counting as a failure. */
export type TranslationTrouble = Exclude<ServiceTrouble, 'rejected'>;
export const translationTroubleOf = (error: unknown): TranslationTrouble => {
  const trouble = troubleOf(error);
  return trouble === 'rejected' ? 'failed' : trouble;
};

export function useTranslateLanguages(): { languages: Language[]; known: boolean } {
  const token = useAccessToken();
  const query = useQuery({
    queryKey: ['readerView', 'translateLanguages'],
    queryFn: ({ signal }) =>
      fetchLanguages(token(), signal).catch((error: unknown) => {
        if (troubleOf(error) === 'absent') return [] as Language[];
        throw error;
      }),
    ...LIST_QUERY,
  });
  return { languages: query.data ?? [], known: query.isSuccess || query.isError };
}

export interface TranslationState {
  /** In the texts' order; none while on their way. */
  results?: Translation[];
  error?: TranslationTrouble;
  retry(): void;
}

export function useTranslation(texts: readonly string[], target: string, enabled: boolean, privately: boolean): TranslationState {
  const token = useAccessToken();
  const query = useQuery({
    queryKey: ['readerView', 'translate', target, privately, texts],
    queryFn: () => translate(texts, target, (batch) => translateBatch(batch, target, privately, token()), privately),
    enabled: enabled && !!target && texts.length > 0,
    staleTime: Infinity,
    gcTime: privately ? 0 : 5 * 60_000,
    retry: retryTemporary,
    retryDelay,
    refetchOnWindowFocus: false,
    refetchOnReconnect: false,
    networkMode: 'always',
  });
  const { refetch } = query;
  const retry = React.useCallback(() => void refetch(), [refetch]);
  return { results: query.data, error: query.isError ? translationTroubleOf(query.error) : undefined, retry };
}

/** Per item key, its translation, or nothing while on its way. */
export function useTranslations(items: readonly LaidItem[], target: string, enabled: boolean, privately: boolean) {
  const texts = React.useMemo(() => [...new Set(items.filter(isTextItem).map(itemText).filter((text) => text.trim()))], [items]);
  const state = useTranslation(texts, target, enabled, privately);
  const byKey = React.useMemo(() => {
    const found = new Map<string, Translation>();
    if (!state.results) return found;
    const byText = new Map(texts.map((text, index) => [text, state.results![index]!]));
    for (const item of items) if (isTextItem(item) && byText.has(itemText(item))) found.set(item.key, byText.get(itemText(item))!);
    return found;
  }, [items, texts, state.results]);
  return { byKey, pending: enabled && !!target && texts.length > 0 && !state.results && !state.error, error: state.error, retry: state.retry };
}
