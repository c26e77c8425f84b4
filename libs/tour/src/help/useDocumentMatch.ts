// Whether anything in the page matches a selector, looked at again on every change of the document's
// elements (and of the attributes named), with a callback for other work on the same changes. Only
// changes that touch a match make it look through the whole page again, so a long list that mounts
// and unmounts its rows while it scrolls costs what those rows cost, not what the page holds.
import { useEffect, useRef, useState } from 'react';

function touches(records: readonly MutationRecord[], selector: string): boolean {
  const holds = (node: Node) => node instanceof Element && (node.matches(selector) || node.querySelector(selector) !== null);
  return records.some((record) => record.type === 'attributes' || [...record.addedNodes].some(holds) || [...record.removedNodes].some(holds));
}

export function useDocumentMatch(selector: string, attributes: readonly string[], onChange?: () => void): boolean {
  const [matches, setMatches] = useState(() => typeof document !== 'undefined' && document.querySelector(selector) !== null);
  const changed = useRef(onChange);
  changed.current = onChange;
  const attributeList = attributes.join(' ');
  useEffect(() => {
    const look = () => setMatches(document.querySelector(selector) !== null);
    look();
    const observer = new MutationObserver((records) => {
      if (touches(records, selector)) look();
      changed.current?.();
    });
    observer.observe(document.body, { childList: true, subtree: true, attributes: true, attributeFilter: attributeList.split(' ') });
    return () => observer.disconnect();
  }, [selector, attributeList]);
  return matches;
}
