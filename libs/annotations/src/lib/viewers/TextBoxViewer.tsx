// A text box shown on its page: its HTML under the default rules, in its own font and colour. Typing
// happens in the text box tool; here it takes no pointer input.
import * as React from 'react';
import type { OverlayTextData } from '../records/records';
import { ScaleWithPageContainer } from '../stage/containers';
import { showsNothing, TEXT_BOX_PLACEHOLDER, textBoxHtml } from './textBoxHtml';
import './annotationContent.css';

/** The class of a text box's content, shared with the text box editor so a box looks the same in both. */
export const TEXT_BOX_CONTENT_CLASS = 'annotation-text-box';

interface TextBoxViewerProps {
  data: OverlayTextData;
  width: number;
  height: number;
  s: number;
  /** The content element, whose natural height follows the text at the box's width. */
  contentRef?: React.Ref<HTMLDivElement>;
}

export function TextBoxViewer({ data, width, height, s, contentRef }: TextBoxViewerProps) {
  const clean = textBoxHtml(data.text);
  const html = React.useMemo(() => (showsNothing(clean) ? TEXT_BOX_PLACEHOLDER : clean), [clean]);
  return (
    <ScaleWithPageContainer width={width} height={height} s={s} scaleWithPage={data.scaleWithPage} className="lmf-pointer-events-none lmf-overflow-hidden">
      <div
        ref={contentRef}
        className={TEXT_BOX_CONTENT_CLASS}
        data-testid="text-box-content"
        style={{
          color: data.fill,
          fontFamily: data.fontFamily,
          fontSize: data.fontSize,
          fontWeight: data.fontWeight,
          lineHeight: data.lineHeight,
          wordBreak: data.wordBreak,
          overflowWrap: data.overflowWrap,
          textAlign: data.textAlign,
        }}
        dangerouslySetInnerHTML={{ __html: html }}
      />
    </ScaleWithPageContainer>
  );
}
