// Whether anything in the page matches a selector, looked at again on every change of the document's
// elements (and of the attributes named), with a callback for other work on the same changes.
import { useEffect, useRef, useState } from 'react';

export function useDocumentMatch(selector: string, attributes: readonly string[], onChange?: () => void): boolean {
  const [matches, setMatches] = useState(() => typeof document !== 'undefined' && document.querySelector(selector) !== null);
  const changed = useRef(onChange);
  changed.current = onChange;
  const attributeList = attributes.join(' ');
  useEffect(() => {
    const look = () => {
      setMatches(document.querySelector(selector) !== null);
      changed.current?.();
    };
    look();
    const observer = new MutationObserver(look);
    observer.observe(document.body, { childList: true, subtree: true, attributes: true, attributeFilter: attributeList.split(' ') });
    return () => observer.disconnect();
  }, [selector, attributeList]);
  return matches;
}
