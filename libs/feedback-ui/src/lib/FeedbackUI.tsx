// The floating "💡 Feedback" button and its dialog: pressing it takes a screenshot of the page (or closes
// the dialog when that fails), the user picks a type and writes a short summary and more if they like,
// and Submit closes the dialog and sends the report. A report that did not go through says so.
import { buildSetting, lmfLogger } from '@lumenleaf/common';
import { Modal, ModalBody, ModalFooter, ModalHeader, ModalTitle } from '@lumenleaf/component-library';
import { Button, Input, Label, Tabs, TabsList, TabsTrigger, Textarea, toast } from '@lumenleaf/design-system';
import { useId, useRef, useState, type FormEvent } from 'react';
import { feedbackRecord, sendFeedback, type FeedbackType } from './feedbackRecord';
import { takeScreenshot } from './screenshot';

export interface FeedbackUIProps {
  userEmail: string;
  appName: string;
  /** Records that feedback was sent; answers the link to that event, or nothing without analytics. */
  getAnalyticsLink(): string | undefined;
}

const TYPES: readonly [FeedbackType, string][] = [
  ['Idea', '💡 Idea'],
  ['Bug', '🐛 Bug'],
  ['Other', '❓ Other'],
];
const SESSION_NOTE =
  "We're also collecting additional non-sensitive information about your session, such as your URL and how you got here, your current book and cloud, etc.";

export function FeedbackUI({ userEmail, appName, getAnalyticsLink }: FeedbackUIProps) {
  const [open, setOpen] = useState(false);
  const [screenshot, setScreenshot] = useState<string | undefined>(undefined);
  const [taking, setTaking] = useState(false);
  const [sending, setSending] = useState(false);
  const [type, setType] = useState<FeedbackType>('Idea');
  const [title, setTitle] = useState('');
  const [feedback, setFeedback] = useState('');
  // Each opening is an attempt of its own: a screenshot that finishes after its dialog closed is dropped.
  const attempt = useRef(0);
  const ids = { title: useId(), summary: useId(), feedback: useId(), form: useId() };

  const start = () => {
    const run = ++attempt.current;
    setType('Idea');
    setTitle('');
    setFeedback('');
    setScreenshot(undefined);
    setTaking(true);
    setOpen(true);
    takeScreenshot().then(
      (shot) => {
        if (run !== attempt.current) return;
        setScreenshot(shot);
        setTaking(false);
      },
      (error: unknown) => {
        lmfLogger.error('The screenshot for the feedback could not be taken:', error);
        if (run !== attempt.current) return;
        setTaking(false);
        setOpen(false);
      },
    );
  };
  const close = () => {
    attempt.current++;
    setOpen(false);
    setTaking(false);
    setScreenshot(undefined);
  };

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    setSending(true);
    const record = feedbackRecord({ type, title, feedback, email: userEmail, appName, origin: window.location.origin, analyticsLink: getAnalyticsLink(), screenshot });
    close();
    setSending(false);
    const endpoint = buildSetting('FEEDBACK_URL');
    if (!endpoint || !(await sendFeedback(endpoint, record))) {
      toast('Feedback not sent', { description: 'Your feedback could not be sent. Please try again later.' });
    }
  };

  return (
    <>
      <button
        type="button"
        id="feedback-button"
        className="lmf-fixed lmf-left-1/2 lmf-top-3/4 lmf-z-[1000] -lmf-translate-x-1/2 lmf-rounded-full lmf-bg-primary lmf-px-4 lmf-py-2 lmf-text-sm lmf-font-medium lmf-text-primary-foreground lmf-opacity-70 lmf-shadow lmf-transition-opacity hover:lmf-opacity-100"
        onClick={start}
      >
        💡 Feedback
      </button>
      <Modal isOpen={open} toggle={close} labelledBy={ids.title} contentClassName="lumenleaf-ui lumenleaf-ui-reset">
        <ModalHeader>
          <ModalTitle id={ids.title}>Feedback</ModalTitle>
        </ModalHeader>
        <ModalBody>
          <form id={ids.form} className="lmf-flex lmf-flex-col lmf-gap-3" onSubmit={(event) => void submit(event)}>
            <Tabs value={type} onValueChange={(value) => setType(value as FeedbackType)}>
              <TabsList aria-label="Kind of feedback">
                {TYPES.map(([value, label]) => (
                  <TabsTrigger key={value} value={value} type="button">
                    {label}
                  </TabsTrigger>
                ))}
              </TabsList>
            </Tabs>
            <div className="lmf-flex lmf-flex-col lmf-gap-1">
              <Label htmlFor={ids.summary}>Short Summary</Label>
              <Input id={ids.summary} required value={title} onChange={(event) => setTitle(event.target.value)} />
            </div>
            <div className="lmf-flex lmf-flex-col lmf-gap-1">
              <Label htmlFor={ids.feedback}>Feedback (optional)</Label>
              <Textarea id={ids.feedback} rows={4} value={feedback} onChange={(event) => setFeedback(event.target.value)} />
            </div>
            <p className="lmf-text-xs lmf-text-muted-foreground">{SESSION_NOTE}</p>
            {taking ? (
              <p role="status">Creating screenshot...</p>
            ) : (
              screenshot && <img src={screenshot} alt="Screenshot of the page" className="lmf-max-h-48 lmf-self-start lmf-rounded lmf-border" />
            )}
          </form>
        </ModalBody>
        <ModalFooter>
          <Button type="button" variant="outline" onClick={close}>
            Cancel
          </Button>
          <Button type="submit" form={ids.form} disabled={taking || sending}>
            {sending ? 'Submitting...' : 'Submit'}
          </Button>
        </ModalFooter>
      </Modal>
    </>
  );
}
