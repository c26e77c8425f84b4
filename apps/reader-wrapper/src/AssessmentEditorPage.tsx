// The rich-text editor and the text questions on a developer page at /dev/assessment-editor, until the
// attempt pages use them: the HTML each reports and how a review shows it.
import {
  AssessmentEditor,
  editorHtml,
  SharedEditorProvider,
  SharedToolbarPlugin,
  SimpleAssessmentEditor,
  formElementOf,
  renderAnswer,
  UploadDocCard,
  type AnyFormElementInstance,
  type UploadDoc,
} from '@lumenleaf/assessment-components';
import { Toaster } from '@lumenleaf/design-system';
import { useState } from 'react';

const question = (id: string, type: 'TextField' | 'RichTextField', extra: Record<string, unknown>): AnyFormElementInstance =>
  ({ id, type, passMark: 1, maxMarks: 1, gradeContribution: 1, extraAttributes: { labelHtml: `<p>${type} ${id}</p>`, required: true, ...extra } }) as AnyFormElementInstance;

const TEXT = question('text', 'TextField', { placeholder: 'Short answer' });
const RICH = question('rich', 'RichTextField', { defaultValue: '<p>Name: </p>', copyPaste: true });

const IMAGE_DOC: UploadDoc = {
  id: 'doc-1',
  fileSize: 68,
  presignedURLExpiryTS: 0,
  deleted: false,
  created: '2026-03-05T14:03:00',
  mimeType: 'image/png',
  origFileExt: 'png',
  origFileName: 'diagram.png',
  presignedURL: '',
  presignedURLExpiryDate: '',
  s3BucketName: '',
} as UploadDoc;

function Question({ element }: { element: AnyFormElementInstance }) {
  const [value, setValue] = useState<unknown>(undefined);
  const Form = formElementOf(element.type)!.formComponent;
  return (
    <section data-testid={`question-${element.id}`} className="lmf-flex lmf-flex-col lmf-gap-2">
      <Form
        elementInstance={element}
        questionNumber="1"
        defaultValue={element.extraAttributes?.defaultValue}
        submitValue={(_id, next) => setValue(next)}
      />
      <pre data-testid={`value-${element.id}`} className="lmf-whitespace-pre-wrap lmf-text-xs">
        {value === undefined ? '' : String(value)}
      </pre>
    </section>
  );
}

// A one-pixel image of the page's own, as a download address would be.
const imageAddress = URL.createObjectURL(
  new Blob([Uint8Array.from(atob('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg=='), (char) => char.charCodeAt(0))], { type: 'image/png' }),
);

/** Two small fields under one shared toolbar, as blanks in a sentence have them. */
function SharedFields() {
  const [html, setHtml] = useState<Record<string, string>>({});
  return (
    <section data-testid="shared" className="lmf-flex lmf-flex-col lmf-gap-2">
      <SharedEditorProvider>
        <SharedToolbarPlugin className="lmf-rounded lmf-border" />
        {['first', 'second'].map((id) => (
          <SimpleAssessmentEditor key={id} editorId={id} namespace={`blank-${id}`} placeholder={`Blank ${id}`} onChange={(_state, editor) => setHtml((all) => ({ ...all, [id]: editorHtml(editor) }))} />
        ))}
      </SharedEditorProvider>
      <pre data-testid="shared-html" className="lmf-whitespace-pre-wrap lmf-text-xs">
        {JSON.stringify(html)}
      </pre>
    </section>
  );
}

/** Many rich-text questions under a plain text area, for the editor's benchmark (`?bench=<count>`). */
function ManyQuestions({ count }: { count: number }) {
  return (
    <main className="lumenleaf-ui lumenleaf-ui-reset lmf-mx-auto lmf-flex lmf-max-w-4xl lmf-flex-col lmf-gap-4 lmf-p-6" data-testid="bench-page">
      <textarea data-testid="bench-textarea" aria-label="Plain text" className="lmf-h-24 lmf-rounded lmf-border lmf-p-2" />
      {Array.from({ length: count }, (_, index) => (
        <div key={index} data-bench-question={index}>
          <Question element={question(`bench-${index}`, 'RichTextField', { required: false })} />
        </div>
      ))}
    </main>
  );
}

export default function AssessmentEditorPage() {
  const benchCount = Number(new URLSearchParams(window.location.search).get('bench') ?? 0);
  return benchCount > 0 ? <ManyQuestions count={benchCount} /> : <EditorShowcase />;
}

function EditorShowcase() {
  const [html, setHtml] = useState('');
  const [reports, setReports] = useState(0);
  const [removed, setRemoved] = useState<string[]>([]);
  const start = new URLSearchParams(window.location.search).get('html') ?? '';
  return (
    <main className="lumenleaf-ui lumenleaf-ui-reset lmf-mx-auto lmf-flex lmf-max-w-4xl lmf-flex-col lmf-gap-6 lmf-p-6" data-testid="assessment-editor-page">
      <section data-testid="editor" className="lmf-flex lmf-flex-col lmf-gap-2">
        <AssessmentEditor
          defaultValue={start}
          onChange={(_state, editor) => {
            setHtml(editorHtml(editor));
            setReports((count) => count + 1);
          }}
          onReset={() => setHtml('reset')}
        />
        <p data-testid="report-count">{reports}</p>
        <pre data-testid="reported-html" className="lmf-whitespace-pre-wrap lmf-break-all lmf-text-xs">
          {html}
        </pre>
        <div data-testid="rendered-html" className="lmf-rounded lmf-border lmf-p-2">
          {renderAnswer(RICH, html)}
        </div>
      </section>
      <section data-testid="blocked" className="lmf-flex lmf-flex-col lmf-gap-2">
        <AssessmentEditor namespace="blocked" disableCopyPaste defaultValue="<p>Copy me</p>" />
      </section>
      <SharedFields />
      <Question element={TEXT} />
      <Question element={RICH} />
      <section data-testid="upload-card">
        {removed.includes(IMAGE_DOC.id) ? <p>Removed {IMAGE_DOC.id}</p> : <UploadDocCard uploadDoc={{ ...IMAGE_DOC, presignedURL: imageAddress }} onDelete={(id) => setRemoved([id])} />}
      </section>
      <div style={{ height: '150vh' }} aria-hidden />
      <section data-testid="lazy">
        <AssessmentEditor namespace="lazy" lazyInit defaultValue="<p>Far below</p>" />
      </section>
      <Toaster />
    </main>
  );
}
