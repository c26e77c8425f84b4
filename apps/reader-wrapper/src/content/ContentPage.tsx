// The content manager at "/content": the outside application in a frame filling the page. Once it says
// READY and its frame has loaded, the page tells it the clouds, the signed-in user, the books and the
// tags, and again whenever one changes; HOME takes the user back to the library. Messages from any other
// origin, or that are no base64 JSON of a known type, are dropped without a trace.
import { buildSetting } from '@lumenleaf/common';
import { LoadingIcon } from '@lumenleaf/component-library';
import { bookSelectors, cloudSelectors, tagsSelectors, useAppSelector, type RootState } from '@lumenleaf/state';
import { useEffect, useMemo, useRef, useState } from 'react';
import { contentFrameAddress, contentManagerOrigin, contentUser, decodeContentMessage, type OutgoingType } from './contentMessages';
import { fromContentManager, toContentManager } from './contentStreams';

const OUTGOING: readonly OutgoingType[] = ['CLOUD_STATE_UPDATE', 'USER_STATE_UPDATE', 'BOOKS_STATE_UPDATE', 'TAG_STATE_UPDATE'];
/** Marks on the page's performance timeline for the content benchmark: a READY taken, a message posted. */
export const CONTENT_READY_MARK = 'lmf-content-ready';
export const CONTENT_SENT_MARK = 'lmf-content-sent';
const signedInUser = (state: RootState) => state.AuthState.user;

export interface ContentPageProps {
  /** Back to the library: its data loaded again, then "/". */
  onHome(): void;
}

export function ContentPage({ onHome }: ContentPageProps) {
  const origin = useMemo(() => contentManagerOrigin(buildSetting('CONTENT_APP_HOST')), []);
  const frame = useRef<HTMLIFrameElement>(null);
  const [contentReady, setContentReady] = useState(false);
  const [frameReady, setFrameReady] = useState(false);
  const home = useRef(onHome);
  home.current = onHome;

  useEffect(() => {
    if (!origin) return;
    const receive = (event: MessageEvent) => {
      if (event.origin !== origin) return;
      const message = decodeContentMessage(event.data);
      if (message) fromContentManager.publish(message.type, message.payload);
    };
    window.addEventListener('message', receive);
    const ends = [
      fromContentManager.subscribe('READY', () => {
        performance.mark(CONTENT_READY_MARK);
        setContentReady(true);
      }),
      fromContentManager.subscribe('HOME', () => home.current()),
    ];
    return () => {
      window.removeEventListener('message', receive);
      for (const end of ends) end();
    };
  }, [origin]);

  // The loaded frame hears every outgoing stream, always with its origin as the target, never any origin.
  useEffect(() => {
    const target = frame.current?.contentWindow;
    if (!frameReady || !origin || !target) return;
    const ends = OUTGOING.map((type) =>
      toContentManager.subscribe(type, (payload) => {
        target.postMessage({ type, payload }, origin);
        performance.mark(CONTENT_SENT_MARK, { detail: type });
      }),
    );
    return () => {
      for (const end of ends) end();
    };
  }, [frameReady, origin]);

  const ready = contentReady && frameReady;
  const clouds = useAppSelector(cloudSelectors.getClouds);
  const user = useAppSelector(signedInUser);
  const books = useAppSelector(bookSelectors.getBooks);
  const tags = useAppSelector(tagsSelectors.getTags);
  useEffect(() => {
    if (ready) toContentManager.publish('CLOUD_STATE_UPDATE', Object.values(clouds));
  }, [ready, clouds]);
  useEffect(() => {
    if (ready) toContentManager.publish('USER_STATE_UPDATE', contentUser(user));
  }, [ready, user]);
  useEffect(() => {
    if (ready) toContentManager.publish('BOOKS_STATE_UPDATE', books);
  }, [ready, books]);
  useEffect(() => {
    if (ready) toContentManager.publish('TAG_STATE_UPDATE', tags);
  }, [ready, tags]);

  if (!origin) {
    return (
      <div role="alert" className="lmf-p-6 lmf-text-muted-foreground">
        The content manager is not set up in this build.
      </div>
    );
  }
  return (
    <div className="lmf-relative lmf-h-screen lmf-w-full">
      <iframe
        ref={frame}
        title="Content manager"
        src={contentFrameAddress(origin)}
        className="lmf-block lmf-h-full lmf-w-full lmf-border-0 lmf-p-0 lmf-outline-none"
        onLoad={() => setFrameReady(true)}
      />
      {!frameReady && (
        <div className="lmf-absolute lmf-inset-0 lmf-flex lmf-flex-col lmf-items-center lmf-justify-center lmf-gap-2 lmf-bg-white/70" data-testid="content-loading">
          <div className="lmf-relative lmf-h-24 lmf-w-24">
            <LoadingIcon loading />
          </div>
          <p>Loading content manager...</p>
        </div>
      )}
    </div>
  );
}
